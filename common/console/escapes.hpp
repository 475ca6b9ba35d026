// Every escape sequence the programs write to a terminal, each with its effect. The keys'
// sequences, which come the other way, are made in windows_input and read in terminal_keys.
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

// Cancels an escape sequence the terminal may be in the middle of (output cut short by a
// signal), and is otherwise ignored: it leads what is written when a signal arrives.
inline constexpr const char* kCancelSequence = "\x18";

}  // namespace esc

// The graph of the sampling program drawn in the terminal itself.
namespace esc::graph {

// Switch to the alternate screen, saving the cursor; the text screen stays as it was.
inline constexpr const char* kAlternateScreenOn = "\x1b[?1049h";
// Back to the text screen and the saved cursor.
inline constexpr const char* kAlternateScreenOff = "\x1b[?1049l";
// Hide the cursor while the picture is shown, and show it again.
inline constexpr const char* kCursorHide = "\x1b[?25l";
inline constexpr const char* kCursorShow = "\x1b[?25h";
// Cursor to a row and column, both counted from 1: kCursorTo, row, ';', column, 'H'.
inline constexpr const char* kCursorTo = "\x1b[";
inline constexpr char kCursorToSeparator = ';';
inline constexpr char kCursorToEnd = 'H';
// Default colours and attributes again.
inline constexpr const char* kResetColours = "\x1b[0m";
// Text colour for each colour number of the graphics screen: the dark eight as the terminal's
// normal colours, the bright eight as its bright ones.
inline constexpr const char* kTextColour[16] = {
    "\x1b[30m",  // 0 black
    "\x1b[34m",  // 1 blue
    "\x1b[32m",  // 2 green
    "\x1b[36m",  // 3 cyan
    "\x1b[31m",  // 4 red
    "\x1b[35m",  // 5 magenta
    "\x1b[33m",  // 6 brown
    "\x1b[37m",  // 7 light grey
    "\x1b[90m",  // 8 dark grey
    "\x1b[94m",  // 9 light blue
    "\x1b[92m",  // 10 light green
    "\x1b[96m",  // 11 light cyan
    "\x1b[91m",  // 12 light red
    "\x1b[95m",  // 13 light magenta
    "\x1b[93m",  // 14 yellow
    "\x1b[97m",  // 15 white
};

}  // namespace esc::graph

// The same sequences taken apart, for a console that has no control sequences of its own and
// carries each one out itself: ESC '[', '?' for a mode, the numbers, the final letter.
namespace esc::parts {

// Modes, after '?', switched on by kModeOn and off by kModeOff.
inline constexpr int kCursorShownMode = 25;
inline constexpr int kAlternateScreenMode = 1049;
inline constexpr char kModeOn = 'h';
inline constexpr char kModeOff = 'l';

inline constexpr char kCursorTo = graph::kCursorToEnd;  // row;column from 1, each 1 if left out
inline constexpr char kCursorUp = 'A';                  // by the number of lines, 1 if left out
inline constexpr char kCursorToColumn = 'G';            // the column, from 1
inline constexpr char kEraseScreen = 'J';               // 2: the whole screen
inline constexpr char kEraseToLineEnd = 'K';
inline constexpr char kColours = 'm';  // kResetColoursCode, or a text colour
inline constexpr int kResetColoursCode = 0;
// The text colours' numbers: kTextColourBase, or kBrightTextColourBase for the bright ones,
// plus the colour with red, green and blue as bits 0, 1 and 2.
inline constexpr int kTextColourBase = 30;
inline constexpr int kBrightTextColourBase = 90;

}  // namespace esc::parts
