// The sixteen colours of the graphics screen, numbered as the program names them, with the
// red, green and blue each stands for on a true-colour display.
#pragma once

#include <array>
#include <cstdint>

namespace colour {

inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kGreen = 2;
inline constexpr uint8_t kWhite = 15;
inline constexpr int kCount = 16;

// 0xRRGGBB for each colour number: the dark eight, then their bright forms.
inline constexpr std::array<uint32_t, kCount> kRgb = {
    0x000000,  // 0 black
    0x0000AA,  // 1 blue
    0x00AA00,  // 2 green
    0x00AAAA,  // 3 cyan
    0xAA0000,  // 4 red
    0xAA00AA,  // 5 magenta
    0xAA5500,  // 6 brown
    0xAAAAAA,  // 7 light grey
    0x555555,  // 8 dark grey
    0x5555FF,  // 9 light blue
    0x55FF55,  // 10 light green
    0x55FFFF,  // 11 light cyan
    0xFF5555,  // 12 light red
    0xFF55FF,  // 13 light magenta
    0xFFFF55,  // 14 yellow
    0xFFFFFF,  // 15 white
};

// The same colours as separate red, green and blue bytes, as window systems take them.
struct Channels {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};
inline constexpr std::array<Channels, kCount> kChannels = [] {
  std::array<Channels, kCount> channels{};
  for (size_t c = 0; c < channels.size(); ++c) {
    const uint32_t rgb = kRgb[c];
    channels[c] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
  }
  return channels;
}();

}  // namespace colour
