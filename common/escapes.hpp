// Every escape sequence the programs write to a terminal, each with its effect.
// Nothing else in the programs spells out a control sequence.
#pragma once

namespace esc {

// Cursor to the top-left corner, then blank the whole screen: the console's clear.
inline constexpr const char* kClearScreen = "\x1b[H\x1b[2J";

}  // namespace esc
