// What the Windows console layer tells about a standard handle, for its tests.
#pragma once

// True when the handle is a console (input or output); false for a pipe, a file, NUL, or no
// handle at all. The C library's _isatty is true for NUL as well: this is what tells them apart.
bool isConsoleHandle(void* handle);
