// What the Windows console tests share: the console's own input or screen buffer, opened by
// name, whatever the standard handles are.
#pragma once

#include <windows.h>

// L"CONIN$" or L"CONOUT$"; INVALID_HANDLE_VALUE where the process has no console.
inline HANDLE openConsoleBuffer(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}
