// The graphics screen in a desktop window, when the build has a window system and the
// session a display. Without either, opening it gives null and the terminal takes over.
#pragma once

#include <memory>
#include <string_view>

#include "common/console/drawing_console.hpp"
#include "urna/graphics/canvas.hpp"
#include "urna/graphics/screen.hpp"

// A window titled "urna" showing the canvas scaled by the largest whole factor that fits
// the display; null when no display is available or no window opens.
std::unique_ptr<Screen> openWindowScreen(DrawingConsole& console);

// Where the graph opens in this build, as urna's help tells it (UTF-8, whole lines).
extern const std::string_view kWhereTheGraphOpens;

// The largest whole factor by which the canvas fits an area of the display; at least 1.
constexpr int windowScale(int width, int height) {
  const int across = width / Canvas::kWidth;
  const int down = height / Canvas::kHeight;
  const int scale = across < down ? across : down;
  return scale < 1 ? 1 : scale;
}
