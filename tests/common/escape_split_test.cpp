// Output as text and control sequences: every sequence the programs write comes out whole
// with its numbers, across buffer boundaries too, and nothing else is taken for one.
#include "common/console/escape_split.hpp"

#include <gtest/gtest.h>

#include "common/console/escapes.hpp"
#include "tests/support/case_names.hpp"

namespace {

// The second member stays empty here, as sequence() leaves the first one empty, so a piece is
// either text or a sequence and an expected list also fixes the order in which the two alternate.
OutputPiece text(const char* t) {
  return OutputPiece{t, {}};
}
// An empty list stands for a sequence written without numbers, which differs from a written zero:
// the reset of colours is expected as {0}, the erase to the line's end as {}. The question flag is
// set for the modes switched with a question mark after the bracket.
OutputPiece sequence(std::vector<int> numbers, char final, bool question = false) {
  return OutputPiece{{}, ControlSequence{question, std::move(numbers), final}};
}

struct SplitCase {
  const char* name;
  std::string output;
  std::vector<OutputPiece> pieces;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name, so the raw
  // escape bytes of a case stay out of the test's messages.
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, TextAndSequences) {
  // A splitter keeps an unfinished sequence from one feed to the next, so each case starts with a
  // new one.
  EscapeSplitter splitter;
  EXPECT_EQ(splitter.feed(GetParam().output), GetParam().pieces);
}

// The first constant of each sum is wrapped in std::string so that + joins the rest. A place left
// empty before a semicolon is expected as -1, so "[;5H" gives {-1, 5}. An escape that opens no
// sequence stays inside the text around it, and a control byte among the numbers turns the whole
// attempt back into text, with no byte lost.
INSTANTIATE_TEST_SUITE_P(
    Outputs, Split,
    testing::Values(
        SplitCase{"PlainText", "La media \xc3\xa8 2.5\n", {text("La media \xc3\xa8 2.5\n")}},
        SplitCase{"ClearScreen",
                  std::string(esc::kClearScreen) + "menu",
                  {sequence({}, 'H'), sequence({2}, 'J'), text("menu")}},
        SplitCase{
            "ProgressBar",
            "\r[##..] 50%" + std::string(esc::kEraseToLineEnd) + esc::kCursorUp +
                esc::cursorToColumn(12),
            {text("\r[##..] 50%"), sequence({}, 'K'), sequence({}, 'A'), sequence({12}, 'G')}},
        SplitCase{"GraphSequences",
                  std::string(esc::graph::kAlternateScreenOn) + esc::graph::kCursorHide +
                      esc::graph::kCursorTo + "3;40H" + esc::graph::kTextColour[10] + "x" +
                      esc::graph::kResetColours + esc::graph::kCursorShow +
                      esc::graph::kAlternateScreenOff,
                  {sequence({1049}, 'h', true), sequence({25}, 'l', true), sequence({3, 40}, 'H'),
                   sequence({92}, 'm'), text("x"), sequence({0}, 'm'), sequence({25}, 'h', true),
                   sequence({1049}, 'l', true)}},
        SplitCase{"NumberLeftOut", "\x1b[;5H", {sequence({-1, 5}, 'H')}},
        // Octal, so that the letter after the escape is not read as one more hex digit.
        SplitCase{"EscapeOfNoSequence", "a\033b\033[1x", {text("a\033b"), sequence({1}, 'x')}},
        SplitCase{"ForeignByteInside", "\x1b[1\x01m", {text("\x1b[1\x01m")}}),
    CaseName());

// One splitter takes all three feeds. The escape at the end of the first is held back, so only
// "menu" comes out; "[2" gives an empty list because the final letter is still to come; "J"
// completes the sequence with the number 2, and "x" follows as text.
TEST(Split, SequenceCutByTheBufferWaitsForItsRest) {
  EscapeSplitter splitter;
  EXPECT_EQ(splitter.feed("menu\x1b"), std::vector<OutputPiece>{text("menu")});
  EXPECT_EQ(splitter.feed("[2"), std::vector<OutputPiece>{});
  // The outer parentheses are needed because the preprocessor would split the macro's arguments at
  // the comma between the braces.
  EXPECT_EQ(splitter.feed("Jx"), (std::vector<OutputPiece>{sequence({2}, 'J'), text("x")}));
}

// The second argument of number() is the fallback. It is returned for a place left empty, held as
// -1, and for an index past the end, so a caller needs no check of the count first.
TEST(ControlSequence, NumbersWithFallbacks) {
  const ControlSequence moved{false, {-1, 7}, 'H'};
  EXPECT_EQ(moved.number(0, 1), 1);
  EXPECT_EQ(moved.number(1, 1), 7);
  EXPECT_EQ(moved.number(2, 1), 1);
}

// The console that carries the sequences out itself reads them by these names: each
// sequence the programs write must come apart into them.
TEST(Split, EverySequenceWrittenIntoItsNamedParts) {
  namespace parts = esc::parts;
  // The colour table's index is not the offset of the code: entry 4 is the base plus 1 and entry
  // 14 the bright base plus 3. A change to the table's order has to be carried over here.
  const std::vector<std::pair<std::string, OutputPiece>> cases = {
      {esc::graph::kCursorShow, sequence({parts::kCursorShownMode}, parts::kModeOn, true)},
      {esc::graph::kCursorHide, sequence({parts::kCursorShownMode}, parts::kModeOff, true)},
      {esc::graph::kAlternateScreenOn,
       sequence({parts::kAlternateScreenMode}, parts::kModeOn, true)},
      {esc::graph::kAlternateScreenOff,
       sequence({parts::kAlternateScreenMode}, parts::kModeOff, true)},
      {esc::graph::kCursorTo + std::string("3;40") + esc::graph::kCursorToEnd,
       sequence({3, 40}, parts::kCursorTo)},
      {esc::kCursorUp, sequence({}, parts::kCursorUp)},
      {esc::cursorToColumn(12), sequence({12}, parts::kCursorToColumn)},
      {esc::kEraseToLineEnd, sequence({}, parts::kEraseToLineEnd)},
      {esc::graph::kResetColours, sequence({parts::kResetColoursCode}, parts::kColours)},
      {esc::graph::kTextColour[4], sequence({parts::kTextColourBase + 1}, parts::kColours)},
      {esc::graph::kTextColour[14], sequence({parts::kBrightTextColourBase + 3}, parts::kColours)},
  };
  for (const auto& [output, piece] : cases) {
    // The escape byte is cut off so that a failure message shows the sequence instead of having
    // the terminal carry it out.
    SCOPED_TRACE(output.substr(1));
    EXPECT_EQ(EscapeSplitter().feed(output), std::vector<OutputPiece>{piece});
  }
  // Clearing the screen is checked apart because it comes out as two pieces, while the table holds
  // one for each output.
  EXPECT_EQ(EscapeSplitter().feed(esc::kClearScreen),
            (std::vector<OutputPiece>{sequence({}, parts::kCursorTo),
                                      sequence({2}, parts::kEraseScreen)}));
}

}  // namespace
