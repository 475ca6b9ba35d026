// The built-in 8 x 8 font of the graphics screen: one bitmap per character it can show.
// Characters without a glyph take their place in the text and stay blank.
#pragma once

#include <array>
#include <cstdint>

namespace font {

inline constexpr int kSize = 8;

// Row 0 is the top; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<uint8_t, kSize>;

// The glyph of a character, all rows zero when there is none.
Glyph glyph(char c);

}  // namespace font
