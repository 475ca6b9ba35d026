// Helpers for the graphics tests: small regions of a canvas as readable pictures, a terminal
// console that records what the program writes, and the means table of a worked example.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/console/drawing_console.hpp"
#include "urna/graphics/canvas.hpp"
#include "urna/graphics/terminal_screen.hpp"
#include "urna/urna.hpp"

namespace pictures {

// One character per pixel: '.' black, '#' white, 'o' green, '?' anything else.
inline std::string region(const Canvas& canvas, int x0, int y0, int width, int height) {
  std::string out;
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      const uint8_t c = canvas.at(x, y);
      out += c == 0 ? '.' : c == 15 ? '#' : c == 2 ? 'o' : '?';
    }
    out += '\n';
  }
  return out;
}

// The rows of a picture as one string, in the form region gives.
inline std::string rows(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

// The lit pixels of a canvas, as (x, y) pairs in reading order.
inline std::vector<std::array<int, 3>> litPixels(const Canvas& canvas) {
  std::vector<std::array<int, 3>> lit;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      if (canvas.at(x, y) != 0) lit.push_back({x, y, canvas.at(x, y)});
    }
  }
  return lit;
}

// What the terminal shows of a canvas: each text in letters from the cell of its top-left
// pixel on, and every other lit pixel as a dot. A text's own pixels are those in its colour
// within its 8-pixel cells.
struct InTerminal {
  std::vector<std::array<int, 3>> dots;         // lit pixels (x, y, colour) shown as dots
  std::map<std::pair<int, int>, char> letters;  // (row, column) on the screen
};

inline InTerminal inTerminal(const Canvas& canvas, const TerminalFit& fit) {
  InTerminal shown;
  for (const auto& pixel : litPixels(canvas)) {
    bool ofText = false;
    for (const Canvas::Text& t : canvas.texts()) {
      ofText =
          ofText || (pixel[2] == t.colour && pixel[0] >= t.x && pixel[1] >= t.y &&
                     pixel[0] < t.x + 8 * static_cast<int>(t.text.size()) && pixel[1] < t.y + 8);
    }
    if (!ofText) shown.dots.push_back(pixel);
  }
  for (const Canvas::Text& t : canvas.texts()) {
    const int row = fit.top + fit.dotY(t.y) / fit.dotsDown;
    const int column = fit.left + fit.dotX(t.x) / fit.dotsAcross;
    for (size_t k = 0; k < t.text.size(); ++k) shown.letters[{row, column + int(k)}] = t.text[k];
  }
  return shown;
}

// The means table of the population 1, 2, 3, 4 with samples of 3 drawn with replacement:
// the means k / 3 for k = 3 to 12, with their frequencies.
inline Urna fourValuesThreeDraws() {
  Urna urna;
  const float frequency[10] = {1, 3, 6, 10, 12, 12, 10, 6, 3, 1};
  for (int k = 3; k <= 12; ++k) {
    urna.matrix.push_back({static_cast<float>(k / 3.0), frequency[k - 3]});
  }
  urna.ins = 2;
  return urna;
}

// Where choice 4 puts those ten rows on a 640 x 480 screen (left layout, difx 53, dify 37).
inline const std::vector<std::array<int, 2>> kFourValuesThreeDrawsPoints = {
    {73, 422}, {90, 348}, {108, 237}, {126, 89},  {143, 15},
    {161, 15}, {179, 89}, {196, 237}, {214, 348}, {232, 422}};

inline Urna tableOf(std::initializer_list<std::array<float, 2>> rowsOfTable) {
  Urna urna;
  urna.matrix.assign(rowsOfTable.begin(), rowsOfTable.end());
  urna.ins = 2;
  return urna;
}

// A console standing for a terminal: it records every byte written and every key wait, and
// lets a test look at the screen at the moment a key is awaited.
class TerminalConsole final : public DrawingConsole {
 public:
  explicit TerminalConsole(bool terminal = true, bool utf8 = true, Size size = {80, 24})
      : terminal_(terminal), utf8_(utf8), size_(size) {}

  void clearScreen() override { out += "<CLS>"; }
  void write(std::string_view text) override { out += text; }
  std::optional<std::string> readWord() override { return std::nullopt; }
  bool waitKey() override {
    ++keyWaits;
    if (onKey) onKey();
    return keysLeft-- > 0;
  }
  // Slice after slice that sees no key, as many as `timeouts`, then a key wait.
  bool waitKeyOr(const std::function<bool()>& elsewhere, int) override {
    for (;;) {
      if (elsewhere()) return true;
      if (timeouts == 0) return waitKey();
      --timeouts;
      ++timedOut;
    }
  }
  bool isTerminal() const override { return terminal_; }
  bool unicode() const override { return utf8_; }
  std::optional<Size> size() const override { return size_; }

  std::string out;
  int keyWaits = 0;
  int keysLeft = 1000;
  int timeouts = 0;  // slices of a key wait that see no key before the keys above come
  int timedOut = 0;
  std::function<void()> onKey;

 private:
  bool terminal_;
  bool utf8_;
  Size size_;
};

}  // namespace pictures
