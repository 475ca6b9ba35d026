// The progress bar on its own: when it is due on the work's clock, what it draws for where
// the text's cursor is and how wide the terminal is, and how it is erased.
#include "common/console/progress_bar.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/console/escapes.hpp"
#include "tests/support/case_names.hpp"

namespace {

using Clock = ProgressBar::Clock;

// The time is passed in, so nothing sleeps. The first call starts the clock and is not due; 500 ms
// later the bar is. From then on 100 ms must pass since the last due report: 599 is too early
// after 500, 600 is due, and 650 is too early again.
TEST(ProgressBarTiming, DueAfterTheDelayThenAtMostTenTimesASecond) {
  ProgressBar bar;
  const Clock::time_point start{};
  const auto at = [&](int milliseconds) { return start + std::chrono::milliseconds(milliseconds); };
  const std::vector<std::pair<int, bool>> reports = {{0, false},   {499, false}, {500, true},
                                                     {599, false}, {600, true},  {650, false}};
  // The order of the reports matters, since due() remembers when it last said yes.
  for (const auto& [milliseconds, due] : reports) {
    SCOPED_TRACE(milliseconds);
    EXPECT_EQ(bar.due(at(milliseconds)), due);
  }
  // After this the next call counts as a first one: 5000 starts the clock, 5499 is 499 ms into it
  // and 5500 reaches the delay.
  bar.workOver();
  EXPECT_FALSE(bar.due(at(5000))) << "new work starts its own clock";
  EXPECT_FALSE(bar.due(at(5499)));
  EXPECT_TRUE(bar.due(at(5500)));
}

struct DrawCase {
  const char* name;
  double fraction;
  // Counted from 0 and not wrapped at the width, so it can exceed the number of columns; -1 means
  // that the place is unknown.
  int column;
  int columns;
  std::string drawn;
  std::string erased;
  friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressBarDrawing : public testing::TestWithParam<DrawCase> {};

// The second erase must give nothing, since repeating the sequences would wipe a line of text and
// move the cursor once more.
TEST_P(ProgressBarDrawing, AndErasing) {
  ProgressBar bar;
  EXPECT_EQ(bar.draw(GetParam().fraction, GetParam().column, GetParam().columns), GetParam().drawn);
  EXPECT_EQ(bar.shown(), !GetParam().drawn.empty());
  EXPECT_EQ(bar.erase(), GetParam().erased);
  EXPECT_EQ(bar.erase(), "") << "erased twice";
}

const std::string kErase = std::string("\r") + esc::kEraseToLineEnd;

// Up to 50 cells, the bar has ten fewer than the terminal has columns: 30 give 20 and 24 give 14.
// Escape sequences count columns from 1, so column 12 is restored as 13; column 90 on 80 has
// wrapped to 10 and is restored as 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBarDrawing,
    testing::Values(
        DrawCase{
            "AtTheStartOfALine", 0.5, 0, 80,
            "\r[" + std::string(25, '#') + std::string(25, '.') + "] 50%" + esc::kEraseToLineEnd,
            kErase},
        DrawCase{"BelowALineUnderWay", 1.0, 12, 80,
                 "\n\r[" + std::string(50, '#') + "] 100%" + esc::kEraseToLineEnd,
                 kErase + esc::kCursorUp + esc::cursorToColumn(13)},
        DrawCase{"BelowALongLineWrapped", 0, 90, 80,
                 "\n\r[" + std::string(50, '.') + "] 0%" + esc::kEraseToLineEnd,
                 kErase + esc::kCursorUp + esc::cursorToColumn(11)},
        DrawCase{"NarrowTerminalNarrowBar", 0.5, 0, 24,
                 "\r[" + std::string(7, '#') + std::string(7, '.') + "] 50%" + esc::kEraseToLineEnd,
                 kErase},
        DrawCase{"FractionHeldToItsRange", -1, 0, 30,
                 "\r[" + std::string(20, '.') + "] 0%" + esc::kEraseToLineEnd, kErase},
        DrawCase{"NotANumberIsNoWorkDone", std::numeric_limits<double>::quiet_NaN(), 0, 30,
                 "\r[" + std::string(20, '.') + "] 0%" + esc::kEraseToLineEnd, kErase},
        DrawCase{"NoneOnATerminalTooNarrow", 0.5, 0, 23, "", ""},
        DrawCase{"NoneWhereTheCursorIsUnknown", 0.5, -1, 80, "", ""},
        DrawCase{"NoneWhenTheTextJustFilledTheWidth", 0.5, 80, 80, "", ""}),
    CaseName());

// The column of the first draw is the one kept: the second passes 0, yet the erase goes back up to
// column 5, written as 6. The fraction 2.0 is held to 100%.
TEST(ProgressBarDrawing, RedrawnOnItsOwnLineWithoutANewOne) {
  ProgressBar bar;
  bar.draw(0.2, 5, 80);
  EXPECT_EQ(bar.draw(2.0, 0, 80), "\r[" + std::string(50, '#') + "] 100%" + esc::kEraseToLineEnd);
  EXPECT_EQ(bar.erase(), kErase + esc::kCursorUp + esc::cursorToColumn(6));
}

}  // namespace
