// The console core over a back end that behaves like a terminal in its line mode: lines
// typed ahead of a key wait stay words, a key is read whole, a screen state is recorded and
// drawn again when the terminal asks, the progress bar keeps the test's time, and an output
// that fails ends the reading.
#include "common/console/terminal_core.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/console/escapes.hpp"
#include "tests/support/case_names.hpp"

namespace {

using Input = TerminalBackend::Input;
using Clock = std::chrono::steady_clock;

// Outside key waits it hands over one complete line per read, as a terminal's line editing
// does; in a key wait, the bytes as they were typed.
class LineTerminal final : public TerminalBackend {
 public:
  struct Seen {
    std::string typed;  // not read yet
    std::string written;
    std::string undo;
    std::string redo;
    int redrawsPending = 0;
    int keyWaits = 0;
    bool inKeyWait = false;
    bool terminal = true;        // false: a pipe on both sides
    std::error_code writeFails;  // what every write fails with, while set
    Clock::time_point now{};     // the clock, moved by the test
  };
  explicit LineTerminal(Seen& seen) : seen_(seen) {}

  Read read(char* into, size_t room, int milliseconds) override {
    if (seen_.redrawsPending > 0 && !seen_.redo.empty()) {
      --seen_.redrawsPending;
      return {Input::Redraw, 0};
    }
    size_t take = seen_.typed.size();
    if (!seen_.inKeyWait) {
      const size_t end = seen_.typed.find('\n');
      size_t line = end == std::string::npos ? end : end + 1;
      if (pushed_ > 0) line = std::min(line, pushed_);
      // A line still being typed waits; with nothing more to come, as if Ctrl-D ended it.
      if (line == std::string::npos && milliseconds >= 0) return {Input::TimedOut, 0};
      if (line != std::string::npos) take = line;
      pushed_ -= std::min(pushed_, take);
    }
    if (take == 0) return {Input::Ended, 0};
    take = std::min(take, room);
    seen_.typed.copy(into, take);
    seen_.typed.erase(0, take);
    return {Input::Bytes, take};
  }
  std::error_code write(std::string_view bytes) override {
    if (seen_.writeFails) return seen_.writeFails;
    seen_.written += bytes;
    return {};
  }
  bool inputIsTerminal() const override { return seen_.terminal; }
  bool outputIsTerminal() const override { return seen_.terminal; }
  std::optional<DrawingConsole::Size> size() const override { return DrawingConsole::Size{80, 24}; }
  Charset charset() const override { return Charset::Utf8; }
  bool enterKeyWait() override {
    ++seen_.keyWaits;
    seen_.inKeyWait = true;
    return true;
  }
  // What was typed in the key-wait mode is handed over as a line of its own, line end or not.
  void leaveKeyWait() override {
    seen_.inKeyWait = false;
    pushed_ = seen_.typed.size();
  }
  void recordScreen(std::string_view undo, std::string_view redo) override {
    seen_.undo = undo;
    seen_.redo = redo;
  }

 private:
  Seen& seen_;
  size_t pushed_ = 0;
};

// The console over the terminal, on the test's clock.
std::unique_ptr<DrawingConsole> consoleOn(LineTerminal::Seen& seen) {
  return consoleOver(std::make_unique<LineTerminal>(seen), [&seen] { return seen.now; });
}

TEST(ConsoleCore, LinesTypedAheadOfAKeyWaitAreWordsForTheNextPrompts) {
  LineTerminal::Seen seen;
  seen.typed = "4\n2\n5\nx";  // three answers, then a key typed without Enter
  const auto console = consoleOn(seen);
  EXPECT_EQ(console->readWord(), "4");
  EXPECT_TRUE(console->waitKey()) << "the key typed ahead answers the wait";
  EXPECT_FALSE(seen.inKeyWait);
  EXPECT_EQ(console->readWord(), "2");
  EXPECT_EQ(console->readWord(), "5");
  EXPECT_EQ(seen.typed, "");
  EXPECT_EQ(seen.keyWaits, 1);
}

TEST(ConsoleCore, AKeyIsReadWholeAndWhatFollowsItStaysForTheWords) {
  LineTerminal::Seen seen;
  seen.typed = "\xc3\xa8";  // è: two bytes, one key
  const auto console = consoleOn(seen);
  EXPECT_TRUE(console->waitKey());
  EXPECT_EQ(seen.typed, "");
  seen.typed = "\x1b[Ayes";  // an arrow, then the start of a line
  EXPECT_TRUE(console->waitKey());
  EXPECT_EQ(seen.typed, "yes");
  seen.typed += "\n";
  EXPECT_EQ(console->readWord(), "yes");
}

TEST(ConsoleCore, KeysPressedTogetherAnswerAKeyWaitEach) {
  LineTerminal::Seen seen;
  const auto console = consoleOn(seen);
  seen.typed = "ab";
  EXPECT_TRUE(console->waitKey());
  EXPECT_TRUE(console->waitKey()) << "the b was taken for a word";
  seen.typed += "5\n";
  EXPECT_EQ(console->readWord(), "5");

  seen.typed = "cd";
  EXPECT_TRUE(console->waitKey());
  seen.typed += "e\n";
  EXPECT_EQ(console->readWord(), "de") << "with no key wait after it, a key begins the next word";
}

TEST(ConsoleCore, AScreenStateIsRecordedForTheBackEndAndDrawnAgainWhenAsked) {
  LineTerminal::Seen seen;
  const auto console = consoleOn(seen);
  int redraws = 0;
  console->setScreenState({.alternateScreen = true, .cursorHidden = true, .coloured = true}, [&] {
    ++redraws;
    console->write("picture");
  });
  const std::string on = std::string(esc::graph::kAlternateScreenOn) + esc::graph::kCursorHide;
  const std::string off = std::string(esc::graph::kResetColours) + esc::graph::kCursorShow +
                          esc::graph::kAlternateScreenOff;
  EXPECT_EQ(seen.written, on);
  EXPECT_EQ(seen.redo, on);
  EXPECT_EQ(seen.undo, off);

  seen.redrawsPending = 2;  // a resize, then a resumption, before the key comes
  seen.typed = "k";
  EXPECT_TRUE(console->waitKey());
  EXPECT_EQ(redraws, 2);
  EXPECT_EQ(seen.written, on + "picturepicture");

  console->setScreenState({});
  EXPECT_EQ(seen.written, on + "picturepicture" + off);
  EXPECT_EQ(seen.undo, "");
  EXPECT_EQ(seen.redo, "");
}

TEST(ConsoleCore, ATerminalIsLeftOnALineOfItsOwnForTheShell) {
  for (const std::string last : {"\t\tARRIVEDERCI E GRAZIE !!!", "scelta: \n"}) {
    SCOPED_TRACE(last);
    LineTerminal::Seen seen;
    consoleOn(seen)->write(last);
    EXPECT_EQ(seen.written, last.back() == '\n' ? last : last + "\n");
  }
}

// The bar as drawn at a fraction of the work, 50 cells wide on an 80-column terminal.
std::string bar(int percent) {
  const auto filled = static_cast<size_t>(percent / 2);
  return "\r[" + std::string(filled, '#') + std::string(50 - filled, '.') + "] " +
         std::to_string(percent) + "%" + esc::kEraseToLineEnd;
}

struct ProgressCase {
  const char* name;
  bool terminal;
  std::vector<std::pair<int, double>> reports;  // milliseconds from the first, fraction done
  std::string written;                          // between "\twork" and " done\n"
  friend void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }
};

class ConsoleProgress : public testing::TestWithParam<ProgressCase> {};

// Work after "\twork", then " done": the bar, when there is one, takes the line below and
// is erased before the text goes on, with the cursor back where the text left off.
TEST_P(ConsoleProgress, ABarForLongWorkOnATerminalOnlyGoneBeforeTheText) {
  LineTerminal::Seen seen;
  seen.terminal = GetParam().terminal;
  const auto console = consoleOn(seen);
  const Clock::time_point start = seen.now;
  console->write("\twork");
  for (const auto& [milliseconds, fraction] : GetParam().reports) {
    seen.now = start + std::chrono::milliseconds(milliseconds);
    console->progress(fraction);
  }
  console->progressDone();
  console->write(" done\n");
  EXPECT_FALSE(console->close());
  EXPECT_EQ(seen.written, "\twork" + GetParam().written + " done\n");
}

const std::string kBarErased =
    std::string("\r") + esc::kEraseToLineEnd + esc::kCursorUp + esc::cursorToColumn(13);

INSTANTIATE_TEST_SUITE_P(
    Work, ConsoleProgress,
    testing::Values(ProgressCase{"QuickWork", true, {{0, 0}, {250, 0.5}, {499, 0.99}}, ""},
                    ProgressCase{"LongWorkRedrawnAtMostTenTimesASecond",
                                 true,
                                 {{0, 0}, {500, 0.5}, {599, 0.6}, {600, 0.75}},
                                 "\n" + bar(50) + bar(75) + kBarErased},
                    ProgressCase{"LongWorkOnAPipe", false, {{0, 0}, {500, 0.5}, {5000, 0.9}}, ""}),
    CaseName());

TEST(ConsoleProgressBar, IsErasedBeforeTheNextTextWithoutBeingDone) {
  LineTerminal::Seen seen;
  const auto console = consoleOn(seen);
  console->progress(0);
  seen.now += std::chrono::seconds(1);
  console->progress(0.5);
  console->write("Tabella");
  EXPECT_FALSE(console->close());
  EXPECT_EQ(seen.written, bar(50) + "\r" + esc::kEraseToLineEnd + "Tabella\n");
}

// Nobody sees the prompts any more: nothing more is read or written, and the reason stays
// for the end of the run, whether the output came back or not.
TEST(ConsoleOutputFailure, ReadsNothingMoreAndCloseTellsWhy) {
  LineTerminal::Seen seen;
  seen.typed = "4\n5\n";
  const auto console = consoleOn(seen);
  console->write("scelta: ");
  EXPECT_EQ(console->readWord(), "4");
  seen.writeFails = std::make_error_code(std::errc::no_space_on_device);
  console->write("scelta: ");
  EXPECT_EQ(console->readWord(), std::nullopt);
  EXPECT_FALSE(console->waitKey());
  EXPECT_EQ(seen.typed, "5\n") << "it read on after the output had failed";
  EXPECT_EQ(seen.keyWaits, 0);
  seen.writeFails.clear();
  console->write("more");
  EXPECT_EQ(console->close(), std::errc::no_space_on_device);
  EXPECT_EQ(seen.written, "scelta: ");
}

TEST(ConsoleOutputFailure, OfTheLastBytesIsToldByClose) {
  LineTerminal::Seen seen;
  const auto console = consoleOn(seen);
  console->write("ARRIVEDERCI\n");  // still held when the output goes
  seen.writeFails = std::make_error_code(std::errc::broken_pipe);
  EXPECT_EQ(console->close(), std::errc::broken_pipe);
  EXPECT_EQ(console->close(), std::errc::broken_pipe) << "a second close forgot it";
}

}  // namespace
