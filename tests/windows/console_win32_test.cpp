// How the Windows console layer tells a console from a pipe, a file and NUL: only a console
// is read as typed lines with key waits, whatever the C library thinks of the handle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include "common/console/terminal.hpp"
#include "tests/windows/console_handles.hpp"

namespace {

// What the process console makes of the standard handles while they are `input` and
// `output`: whether it writes for a terminal, and whether it waits for a key on its input
// (asking `elsewhere` between the slices of the wait) or goes on at once, as a piped run does.
struct Seen {
  bool terminal = false;
  bool waitsForKeys = false;
};

Seen consoleOn(HANDLE input, HANDLE output) {
  const HANDLE oldInput = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE oldOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, input);
  SetStdHandle(STD_OUTPUT_HANDLE, output);
  Seen seen;
  {
    const auto console = openTerminalConsole();
    seen.terminal = console->isTerminal();
    int asked = 0;
    console->waitKeyOr([&asked] { return ++asked > 1; }, 1);
    seen.waitsForKeys = asked > 0;
  }
  SetStdHandle(STD_INPUT_HANDLE, oldInput);
  SetStdHandle(STD_OUTPUT_HANDLE, oldOutput);
  return seen;
}

// Neither side of the handle is taken for a console.
void expectNoConsole(HANDLE handle) {
  const Seen seen = consoleOn(handle, handle);
  EXPECT_FALSE(seen.terminal);
  EXPECT_FALSE(seen.waitsForKeys);
}

TEST(ConsoleHandle, NulIsNoConsoleThoughTheCLibrarySaysTerminal) {
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  expectNoConsole(nul);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(nul), _O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_NE(_isatty(fd), 0) << "the C library's view of NUL";
  _close(fd);
}

TEST(ConsoleHandle, PipeAndFileAndNoHandleAreNoConsole) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_NE(CreatePipe(&readEnd, &writeEnd, nullptr, 0), 0);
  expectNoConsole(readEnd);
  expectNoConsole(writeEnd);
  CloseHandle(readEnd);
  CloseHandle(writeEnd);

  wchar_t folder[MAX_PATH];
  wchar_t name[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameW(folder, L"urn", 0, name), 0u);
  HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  expectNoConsole(file);
  CloseHandle(file);

  expectNoConsole(nullptr);
  expectNoConsole(INVALID_HANDLE_VALUE);
}

TEST(ConsoleHandle, TheConsoleItselfIs) {
  HANDLE input = openConsoleBuffer(L"CONIN$");
  HANDLE output = openConsoleBuffer(L"CONOUT$");
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
    GTEST_SKIP() << "the tests run without a console";
  }
  const Seen seen = consoleOn(input, output);
  EXPECT_TRUE(seen.terminal);
  EXPECT_TRUE(seen.waitsForKeys);
  CloseHandle(input);
  CloseHandle(output);
}

}  // namespace
