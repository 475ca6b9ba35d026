// The built-in 8 x 8 font of the graphics screen: one bitmap per character it can show.
// Characters without a glyph take their place in the text and stay blank.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace font {

inline constexpr int kSize = 8;

// Row 0 is the top; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<uint8_t, kSize>;

// The glyph of a character, all rows zero when there is none.
Glyph glyph(char c);

// Calls lit(px, py) for every lit pixel of a text whose first character has its top-left
// corner at (x, y); the characters stand side by side. Positions are wide enough for any.
template <typename Lit>
void eachPixel(int x, int y, std::string_view text, Lit lit) {
  int64_t left = x;
  for (const char c : text) {
    const Glyph g = glyph(c);
    for (int r = 0; r < kSize; ++r) {
      for (int col = 0; col < kSize; ++col) {
        if ((g[r] & (0x80 >> col)) != 0) lit(left + col, int64_t{y} + r);
      }
    }
    left += kSize;
  }
}

}  // namespace font
