// Every escape sequence the programs write to a terminal, each with its effect.
// Nothing else in the programs spells out a control sequence.
#pragma once

#include <string>

namespace esc {

// Cursor to the top-left corner, then blank the whole screen: the console's clear.
inline constexpr const char* kClearScreen = "\x1b[H\x1b[2J";

// Blank from the cursor to the end of its line; the cursor stays. The progress bar ends its
// line with it and erases itself with it, after a carriage return.
inline constexpr const char* kEraseToLineEnd = "\x1b[K";

// Cursor up one line, same column: back from the progress bar's line to the text above.
inline constexpr const char* kCursorUp = "\x1b[A";

// Cursor to the given column of its line, 1 being the leftmost: back to where the text
// above the progress bar left off.
inline std::string cursorToColumn(int column) {
  return "\x1b[" + std::to_string(column) + "G";
}

}  // namespace esc
