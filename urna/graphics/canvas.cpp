// Drawing on the in-memory canvas: pixels, integer lines and the built-in font.
// Coordinates are widened before any arithmetic so that no position can overflow.
#include "urna/graphics/canvas.hpp"

#include <algorithm>
#include <cstdlib>

#include "urna/graphics/font.hpp"

void Canvas::clear(uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(colour & 15));
  texts_.clear();
}

uint8_t Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
}

void Canvas::plot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] =
      static_cast<uint8_t>(colour & 15);
}

// The classic integer line: one pixel per step along the longer axis, the error term decides
// the steps along the shorter one. A line that misses the canvas entirely costs nothing.
void Canvas::line(int x1, int y1, int x2, int y2, int colour) {
  if (std::max(x1, x2) < 0 || std::max(y1, y2) < 0 || std::min(x1, x2) >= kWidth ||
      std::min(y1, y2) >= kHeight) {
    return;
  }
  const int64_t dx = std::llabs(int64_t{x2} - x1);
  const int64_t dy = std::llabs(int64_t{y2} - y1);
  const int64_t sx = x2 >= x1 ? 1 : -1;
  const int64_t sy = y2 >= y1 ? 1 : -1;
  int64_t x = x1;
  int64_t y = y1;
  const bool alongX = dx >= dy;
  const int64_t major = alongX ? dx : dy;
  const int64_t minor = alongX ? dy : dx;
  int64_t err = 2 * minor - major;
  for (int64_t step = 0; step <= major; ++step) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
      plot(static_cast<int>(x), static_cast<int>(y), colour);
    }
    if (err > 0) {
      if (alongX) {
        y += sy;
      } else {
        x += sx;
      }
      err -= 2 * major;
    }
    err += 2 * minor;
    if (alongX) {
      x += sx;
    } else {
      y += sy;
    }
  }
}

void Canvas::text(int x, int y, std::string_view text, int colour) {
  texts_.push_back({x, y, std::string(text), static_cast<uint8_t>(colour & 15)});
  font::eachPixel(x, y, text, [&](int64_t px, int64_t py) {
    if (px >= 0 && py >= 0 && px < kWidth && py < kHeight) {
      plot(static_cast<int>(px), static_cast<int>(py), colour);
    }
  });
}
