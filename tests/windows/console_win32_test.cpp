// How the Windows console layer tells a console from a pipe, a file and NUL: only a console
// is read as typed lines with key waits, whatever the C library thinks of the handle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include "terminal_win32.hpp"

namespace {

TEST(ConsoleHandle, NulIsNoConsoleThoughTheCLibrarySaysTerminal) {
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(isConsoleHandle(nul));
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(nul), _O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_NE(_isatty(fd), 0) << "the C library's view of NUL";
  _close(fd);
}

TEST(ConsoleHandle, PipeAndFileAndNoHandleAreNoConsole) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_NE(CreatePipe(&readEnd, &writeEnd, nullptr, 0), 0);
  EXPECT_FALSE(isConsoleHandle(readEnd));
  EXPECT_FALSE(isConsoleHandle(writeEnd));
  CloseHandle(readEnd);
  CloseHandle(writeEnd);

  wchar_t folder[MAX_PATH];
  wchar_t name[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameW(folder, L"urn", 0, name), 0u);
  HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(isConsoleHandle(file));
  CloseHandle(file);

  EXPECT_FALSE(isConsoleHandle(nullptr));
  EXPECT_FALSE(isConsoleHandle(INVALID_HANDLE_VALUE));
}

TEST(ConsoleHandle, TheConsoleItselfIs) {
  HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
    GTEST_SKIP() << "the tests run without a console";
  }
  EXPECT_TRUE(isConsoleHandle(input));
  EXPECT_TRUE(isConsoleHandle(output));
  CloseHandle(input);
  CloseHandle(output);
}

}  // namespace
