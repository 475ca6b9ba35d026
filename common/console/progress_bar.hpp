// The bar that long work draws on a terminal: when it is due, how it looks, and how it is
// erased so that the text goes on where it left off. The console writes the bytes.
#pragma once

#include <chrono>
#include <string>

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  // Quick work shows no bar at all, and the bar is redrawn at most this often.
  static constexpr std::chrono::milliseconds kDelay{500};
  static constexpr std::chrono::milliseconds kEvery{100};

  // A report of the work at `now`: the first one starts the work's clock. True when the bar
  // is due to be drawn (the work has gone on long enough, and the last drawing is old enough).
  bool due(Clock::time_point now);
  // The work is over (or the program reads): the next report starts it again.
  void workOver() { working_ = false; }

  // The bytes that draw the bar at the fraction done (0 to 1; anything else is held to it),
  // on a line of its own, the text's cursor being at `column` (-1 when unknown) of a terminal
  // `columns` wide. None when no bar fits: better no bar than a garbled screen.
  std::string draw(double fraction, int column, int columns);
  // The bytes that erase the bar, with the cursor back where the text left off; none when
  // no bar is shown.
  std::string erase();
  bool shown() const { return shown_; }

 private:
  bool working_ = false;
  Clock::time_point workStart_{};
  Clock::time_point lastDraw_{};
  bool shown_ = false;
  bool below_ = false;  // on the line below the text's
  int textColumn_ = 0;  // where the text left off, from 0
};
