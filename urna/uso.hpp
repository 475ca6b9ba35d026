// What the sampling program tells about itself on its command line.
#pragma once

#include <string_view>

#include "common/program/arguments.hpp"

extern const Usage kUsoUrna;

// Where the graph opens, the one part of the help that differs from platform to platform
// (UTF-8, whole lines): uso_posix.cpp, uso_win32.cpp or uso_web.cpp, as CMake picks them.
extern const std::string_view kDoveSiApreIlGrafico;
