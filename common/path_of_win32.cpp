// On Windows the bytes of argv are in the ANSI code page, which may not hold the name: the
// path is read again from the process's own UTF-16 command line, at the same place.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "arguments.hpp"

std::filesystem::path pathOf(const NamedPath& name) {
  int count = 0;
  LPWSTR* const words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::filesystem::path path = name.typed;
  if (words != nullptr && name.index < count) {
    std::wstring_view word(words[name.index]);
    // --esporta=CARTELLA: the name is what follows the sign.
    const size_t sign = word.starts_with(L"--") ? word.find(L'=') : std::wstring_view::npos;
    if (sign != std::wstring_view::npos) word.remove_prefix(sign + 1);
    path = std::filesystem::path(word);
  }
  LocalFree(words);
  return path;
}
