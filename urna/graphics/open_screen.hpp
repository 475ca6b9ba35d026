// The process's graphics screen: a window when there is a display, else the terminal
// when standard output is one, else none.
#pragma once

#include <memory>

#include "common/console/drawing_console.hpp"
#include "urna/graphics/screen.hpp"

std::unique_ptr<Screen> openScreen(DrawingConsole& console);
