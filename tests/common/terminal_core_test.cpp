// The console core over a back end that behaves like a terminal in its line mode: lines
// typed ahead of a key wait stay words, a key is read whole, and a screen state is recorded
// for the back end and drawn again when the terminal asks.
#include "terminal_core.hpp"

#include <gtest/gtest.h>

#include <string>

#include "escapes.hpp"

namespace {

using Input = TerminalBackend::Input;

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
  bool write(std::string_view bytes) override {
    seen_.written += bytes;
    return true;
  }
  bool inputIsTerminal() const override { return true; }
  bool outputIsTerminal() const override { return true; }
  std::optional<Console::Size> size() const override { return Console::Size{80, 24}; }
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

TEST(ConsoleCore, LinesTypedAheadOfAKeyWaitAreWordsForTheNextPrompts) {
  LineTerminal::Seen seen;
  seen.typed = "4\n2\n5\nx";  // three answers, then a key typed without Enter
  const auto console = consoleOver(std::make_unique<LineTerminal>(seen));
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
  const auto console = consoleOver(std::make_unique<LineTerminal>(seen));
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
  const auto console = consoleOver(std::make_unique<LineTerminal>(seen));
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
  const auto console = consoleOver(std::make_unique<LineTerminal>(seen));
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
    consoleOver(std::make_unique<LineTerminal>(seen))->write(last);
    EXPECT_EQ(seen.written, last.back() == '\n' ? last : last + "\n");
  }
}

}  // namespace
