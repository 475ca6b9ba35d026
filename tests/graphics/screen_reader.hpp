// Reads back what the program wrote to a terminal: a small screen that understands exactly
// the sequences the graph uses, and fails the test on anything else.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

// Replays terminal output into a map of cells, so a test can ask what stands where.
// ScreenReader::feed splits the bytes into escape sequences and characters; sequence moves the
// cursor, sets the colour and switches screens, and put stores each character with the colour then
// in force. Output may be fed in pieces, with cursor and colour carried over, but a piece must not
// end inside a sequence or a UTF-8 character.
struct Cell {
  char32_t code = U' ';
  int colour = 0;  // the last colour sequence in force, 0 for the default
};

class ScreenReader {
 public:
  void feed(std::string_view bytes) {
    size_t k = 0;
    while (k < bytes.size()) {
      const unsigned char c = static_cast<unsigned char>(bytes[k]);
      if (c == 0x1b) {
        k = sequence(bytes, k);
      } else if (c < 0x80) {
        put(c, 1);
        ++k;
      } else {
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // The mask keeps the lead byte's payload. For E2 A0 81 the length is 3 and the mask 0x0F,
        // so the code grows from 2 to 0xA0 to 0x2801.
        char32_t code = c & (0x3F >> (length - 1));
        for (int b = 1; b < length && k + b < bytes.size(); ++b) {
          code = (code << 6) | (static_cast<unsigned char>(bytes[k + b]) & 0x3F);
        }
        put(code, length);
        k += static_cast<size_t>(length);
      }
    }
  }

  const Cell* at(int row, int column) const {
    const auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
  }

  // Leaving the alternate screen does not clear this, so the last picture can still be read
  // afterwards.
  std::map<std::pair<int, int>, Cell> cells;  // (row, column) from 0, on the shown screen
  bool alternate = false;
  bool cursorHidden = false;
  int entered = 0;  // times the alternate screen was entered and left
  int left = 0;
  int colour = 0;

 private:
  void put(char32_t code, int) {
    if (!alternate) {
      ADD_FAILURE() << "drawing outside the alternate screen";
      return;
    }
    if (code == U'\n' || code == U'\r') {
      ADD_FAILURE() << "line breaks scroll; the picture positions every row";
      return;
    }
    cells[{row_, column_}] = Cell{code, colour};
    ++column_;
  }

  // Returns the index after the final byte. A sequence cut short gets '\0' as its final, fails the
  // test and ends feed's loop.
  size_t sequence(std::string_view bytes, size_t k) {
    size_t end = k + 2;
    if (k + 1 >= bytes.size() || bytes[k + 1] != '[') {
      ADD_FAILURE() << "unexpected escape";
      return k + 1;
    }
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    const std::string params(bytes.substr(k + 2, end - k - 2));
    const char final = end < bytes.size() ? bytes[end] : '\0';
    if (params == "?1049" && final == 'h') {
      alternate = true;
      ++entered;
      cells.clear();
    } else if (params == "?1049" && final == 'l') {
      alternate = false;
      ++left;
    } else if (params == "?25" && (final == 'l' || final == 'h')) {
      cursorHidden = final == 'l';
    } else if (final == 'H') {
      const size_t semi = params.find(';');
      // Positions count from 1 in the sequence and from 0 here: "24;70" gives row 23, column 69.
      row_ = params.empty() ? 0 : std::stoi(params.substr(0, semi)) - 1;
      column_ = semi == std::string::npos ? 0 : std::stoi(params.substr(semi + 1)) - 1;
    } else if (params == "2" && final == 'J') {
      cells.clear();
    } else if (final == 'm') {
      colour = params.empty() ? 0 : std::stoi(params);
    } else {
      ADD_FAILURE() << "unexpected sequence ESC [" << params << final;
    }
    return end + 1;
  }

  int row_ = 0;
  int column_ = 0;
};
