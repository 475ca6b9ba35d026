// The picture of the graphics screen held in memory: 640 x 480 pixels, one colour number each.
// Every screen draws here first; the window and the terminal only show what it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // A text as it was drawn, for a screen that can show it in letters of its own.
  struct Text {
    int x;
    int y;
    std::string text;
    uint8_t colour;
    bool operator==(const Text&) const = default;
  };

  // Every pixel back to the given colour, and no texts.
  void clear(uint8_t colour = 0);

  // The colour at (x, y); 0 outside the canvas.
  uint8_t at(int x, int y) const;

  // One pixel; a position outside the canvas is ignored. Colours count modulo 16.
  void plot(int x, int y, int colour);
  // The integer line from (x1, y1) to (x2, y2), both end points included, each pixel clipped.
  void line(int x1, int y1, int x2, int y2, int colour);
  // A text in the 8 x 8 font, with (x, y) as the top-left corner of its first character.
  void text(int x, int y, std::string_view text, int colour);
  // The texts drawn since the last clear, in the order they were drawn.
  const std::vector<Text>& texts() const { return texts_; }

  // The colour numbers row by row, top row first: what a window copies to the screen whole.
  const uint8_t* data() const { return pixels_.data(); }

  bool operator==(const Canvas&) const = default;

 private:
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::vector<Text> texts_;
};
