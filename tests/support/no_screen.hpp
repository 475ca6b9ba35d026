// The graphics screen of the tests that run urna's menu without drawing: none ever opens, so
// choice 4 refuses as a run without any screen does.
#pragma once

#include <memory>

#include "common/console/drawing_console.hpp"
#include "urna/graphics/screen.hpp"

inline std::unique_ptr<Screen> noScreen(DrawingConsole&) {
  return nullptr;
}
