// Ctrl-C in the middle of a run gives the console back as it was found: the real program on
// the tests' console, interrupted while it waits at its menu.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "tests/windows/console_handles.hpp"

namespace {

std::wstring besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

DWORD modeOf(HANDLE handle) {
  DWORD mode = 0;
  GetConsoleMode(handle, &mode);
  return mode;
}

// Whether the console's screen shows the text anywhere.
bool screenShows(HANDLE output, std::wstring_view text) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return false;
  std::wstring cells(static_cast<size_t>(info.dwSize.X) * static_cast<size_t>(info.dwSize.Y), L' ');
  DWORD read = 0;
  if (ReadConsoleOutputCharacterW(output, cells.data(), static_cast<DWORD>(cells.size()),
                                  COORD{0, 0}, &read) == 0) {
    return false;
  }
  return std::wstring_view(cells.data(), read).find(text) != std::wstring_view::npos;
}

// Ctrl-Break and closing the console window go through the same handler; wine delivers
// neither when asked, so Ctrl-C stands for all three.
TEST(ConsoleModes, CtrlCAtTheMenuLeavesThemAsFound) {
  AllocConsole();  // where the tests run without one
  HANDLE input = openConsoleBuffer(L"CONIN$");
  HANDLE output = openConsoleBuffer(L"CONOUT$");
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
    GTEST_SKIP() << "no console here: run the tests on one (under wine: on a terminal)";
  }
  // Without the virtual-terminal mode, so that the program has something to switch on.
  SetConsoleMode(output, modeOf(output) & ~DWORD{ENABLE_VIRTUAL_TERMINAL_PROCESSING});
  const DWORD inputFound = modeOf(input);
  const DWORD outputFound = modeOf(output);
  // The interrupt is for the program, not for the test. (Ignoring it outright would pass
  // the ignoring on to the program.)
  const PHANDLER_ROUTINE taken = [](DWORD) -> BOOL { return TRUE; };
  SetConsoleCtrlHandler(taken, TRUE);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + besideThisProgram(L"urna.exe") + L"\"";
  ASSERT_NE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &process),
            0);
  // At its menu, however long the start takes here: by then its handler is in place.
  bool atMenu = false;
  for (int i = 0; i < 3000 && !atMenu; ++i) {
    Sleep(20);
    atMenu = screenShows(output, L"scelta:");
  }
  if (!atMenu) TerminateProcess(process.hProcess, 1);
  ASSERT_TRUE(atMenu) << "the menu never came";
  EXPECT_NE(modeOf(output), outputFound) << "the program never switched the console's mode";
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "Ctrl-C did not end the program";
  EXPECT_EQ(modeOf(output), outputFound);
  EXPECT_EQ(modeOf(input), inputFound);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  SetConsoleCtrlHandler(taken, FALSE);
  CloseHandle(input);
  CloseHandle(output);
}

}  // namespace
