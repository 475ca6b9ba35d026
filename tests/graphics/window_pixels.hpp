// The check that every window screen passes: what the window shows, read back from it, is
// the canvas blown up by one whole factor, pixel for pixel, under the title "urna".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "urna/graphics/canvas.hpp"
#include "urna/graphics/palette.hpp"

// What a window shows, read back from it: its title and 0xRRGGBB per pixel, row by row.
struct WindowPixels {
  std::string title;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
};

// Whether the window shows the canvas blown up by one whole factor, pixel for pixel, under
// the title "urna": expectWindowShows's verdict, for a test that waits for it.
inline bool showsCanvas(const WindowPixels& shown, const Canvas& expected) {
  const int scale = shown.width / Canvas::kWidth;
  if (shown.title != "urna" || scale < 1 || shown.width != Canvas::kWidth * scale ||
      shown.height != Canvas::kHeight * scale) {
    return false;
  }
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const uint32_t want = colour::kRgb[expected.at(x / scale, y / scale)];
      if (shown.rgb[static_cast<size_t>(y) * shown.width + x] != want) return false;
    }
  }
  return true;
}

inline void expectWindowShows(const std::optional<WindowPixels>& shown, const Canvas& expected) {
  ASSERT_TRUE(shown.has_value()) << "no window pixels to read back";
  EXPECT_EQ(shown->title, "urna");
  const int scale = shown->width / Canvas::kWidth;
  ASSERT_GE(scale, 1);
  ASSERT_EQ(shown->width, Canvas::kWidth * scale);
  ASSERT_EQ(shown->height, Canvas::kHeight * scale);
  int wrong = 0;
  for (int y = 0; y < shown->height; ++y) {
    for (int x = 0; x < shown->width; ++x) {
      const uint32_t want = colour::kRgb[expected.at(x / scale, y / scale)];
      if (shown->rgb[static_cast<size_t>(y) * shown->width + x] != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "window pixels that differ from the canvas";
}
