// Our own glyphs, drawn as pictures so that they can be read and changed by eye.
// The text position is the top-left corner of the cell; the lower-case letters sit on row 6.
#include "urna/graphics/font.hpp"

#include <string_view>

namespace font {

namespace {

struct Drawn {
  char c;
  std::array<std::string_view, kSize> rows;
};

// '#' is a lit pixel.
constexpr Drawn kDrawn[] = {
    {'x',
     {"........",  //
      "........",  //
      "##...##.",  //
      ".##.##..",  //
      "..###...",  //
      ".##.##..",  //
      "##...##.",  //
      "........"}},
    {'y',
     {"........",  //
      "........",  //
      "##...##.",  //
      "##...##.",  //
      ".##.##..",  //
      "..###...",  //
      "..##....",  //
      "###....."}},
};

constexpr Glyph bitsOf(const Drawn& drawn) {
  Glyph g{};
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c) {
      if (drawn.rows[r][c] == '#') g[r] = static_cast<uint8_t>(g[r] | (0x80 >> c));
    }
  }
  return g;
}

}  // namespace

Glyph glyph(char c) {
  for (const Drawn& drawn : kDrawn) {
    if (drawn.c == c) return bitsOf(drawn);
  }
  return Glyph{};
}

}  // namespace font
