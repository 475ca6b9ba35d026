// The progress bar: its timing and its bytes, apart from the console that writes them.
#include "common/console/progress_bar.hpp"

#include <algorithm>

#include "common/console/escapes.hpp"

namespace {

constexpr int kNarrowest = 24;  // columns below which no bar is drawn
constexpr int kWidest = 50;     // cells of the bar on a wide terminal

}  // namespace

bool ProgressBar::due(Clock::time_point now) {
  if (!working_) {
    working_ = true;
    workStart_ = now;
    return false;
  }
  if (now - workStart_ < kDelay || now - lastDraw_ < kEvery) return false;
  lastDraw_ = now;
  return true;
}

std::string ProgressBar::draw(double fraction, int column, int columns) {
  if (column < 0 || columns < kNarrowest) return {};
  std::string out;
  if (!shown_) {
    // The bar takes a line of its own: below the text when a line is under way.
    below_ = column > 0;
    if (below_) {
      if (column % columns == 0) return {};  // the text just filled the width
      textColumn_ = column % columns;
      out += '\n';
    }
  }
  if (!(fraction >= 0)) fraction = 0;
  fraction = std::min(fraction, 1.0);
  const int width = std::min(kWidest, columns - 10);
  const int filled = static_cast<int>(fraction * width);
  out += '\r';
  out += '[';
  out.append(static_cast<size_t>(filled), '#');
  out.append(static_cast<size_t>(width - filled), '.');
  out += "] " + std::to_string(static_cast<int>(fraction * 100)) + "%";
  out += esc::kEraseToLineEnd;
  shown_ = true;
  return out;
}

std::string ProgressBar::erase() {
  if (!shown_) return {};
  shown_ = false;
  std::string out = "\r";
  out += esc::kEraseToLineEnd;
  if (below_) {
    out += esc::kCursorUp;
    out += esc::cursorToColumn(textColumn_ + 1);
  }
  return out;
}
