// On Windows the bytes of argv are in the ANSI code page, which may not hold the name: the
// path is read again from the C library's UTF-16 arguments, split by the same rules as argv,
// at the same place.
#include <algorithm>
#include <cwchar>

#include "common/program/arguments.hpp"

// The C library's own splitting of the command line into wide arguments (msvcrt.dll).
struct WideStartup {
  int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expand,
                              WideStartup* startup);

std::filesystem::path pathOf(const NamedPath& name) {
  int count = 0;
  wchar_t** words = nullptr;
  wchar_t** environment = nullptr;
  WideStartup startup{0};
  if (__wgetmainargs(&count, &words, &environment, 0, &startup) != 0 || words == nullptr ||
      name.index >= count) {
    return name.typed;
  }
  std::wstring_view word(words[name.index]);
  // --esporta=CARTELLA: the name is what follows the sign.
  if (name.afterSign) word.remove_prefix(std::min(word.size(), word.find(L'=') + 1));
  return std::filesystem::path(word);
}
