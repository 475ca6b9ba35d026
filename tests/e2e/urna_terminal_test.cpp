// The sampling program on a pseudo-terminal: key waits that block without echo and leave
// the words alone, lines pasted ahead, the terminal's mode and screen as found after every
// kind of end, Ctrl-Z and resizes with the graph up, and accented letters as the locale wants.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "tests/e2e/urna_farewell.hpp"
#include "tests/e2e/urna_screens.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kQuiet{300};  // long enough to see that nothing comes

// The text as the terminal shows it: each line break as carriage return and line feed.
std::string onTerminal(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

class UrnaTerminal : public testing::Test {
 protected:
  PtySession& start(const std::vector<std::string>& locale = {"LC_ALL=C.UTF-8"},
                    unsigned short columns = 80, unsigned short rows = 24) {
    PtyOptions options;
    options.env = childEnvironment(locale);
    options.columns = columns;
    options.rows = rows;
    pty.emplace(URNA_BINARY, options);
    return *pty;
  }

  // From the menu to the key wait of the refused graph.
  void reachKeyWait() {
    ASSERT_TRUE(pty->expect("scelta: "));
    pty->type("4\n");
    ASSERT_TRUE(pty->expect("FREQUENZE !!!"));
    ASSERT_TRUE(pty->waitForMode(keyWaitMode)) << "no key wait mode";
  }

  // Nothing more is written and the program goes on waiting.
  void expectWaiting() {
    EXPECT_EQ(pty->readFor(kQuiet), "");
    EXPECT_TRUE(pty->running());
  }

  void leave() { leaveFromTheMenu(*pty); }

  std::optional<PtySession> pty;
};

TEST_F(UrnaTerminal, KeyWaitBlocksUntilAKeyAndDoesNotEchoIt) {
  start();
  reachKeyWait();
  expectWaiting();
  const size_t before = pty->output().size();
  pty->type("\xc3\xa8");  // the key è of an Italian keyboard: two bytes, one key
  ASSERT_TRUE(pty->expect("scelta: "));
  EXPECT_EQ(pty->output().substr(before), onTerminal(screens::kMenu))
      << "the key must lead straight back to the menu, unechoed";
  leave();  // nothing of the key is left over to spoil the next word
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode()));
}

TEST_F(UrnaTerminal, TwoWordsOnOneLineAnswerTwoPromptsAcrossAKeyWait) {
  start();
  ASSERT_TRUE(pty->expect("scelta: "));
  pty->type("4 5\n");
  ASSERT_TRUE(pty->expect("FREQUENZE !!!"));
  ASSERT_TRUE(pty->waitForMode(keyWaitMode));
  pty->type("#");
  ASSERT_TRUE(pty->expect("GRAZIE !!!")) << "the 5 left on the line did not answer the menu";
  ASSERT_TRUE(pty->waitForMode(keyWaitMode));
  pty->type("#");
  const auto status = pty->waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode()));
}

TEST_F(UrnaTerminal, CtrlZInAKeyWaitStopsWithTheModeAsFoundAndResumesWaiting) {
  start();
  reachKeyWait();
  pty->type("\x1a");
  const auto stopped = pty->nextEvent();
  ASSERT_TRUE(stopped && WIFSTOPPED(*stopped) && WSTOPSIG(*stopped) == SIGTSTP);
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode())) << "stopped in the key-wait mode";

  pty->signal(SIGCONT);
  const auto resumed = pty->nextEvent();
  ASSERT_TRUE(resumed && WIFCONTINUED(*resumed));
  ASSERT_TRUE(pty->waitForMode(keyWaitMode)) << "resumed without the key-wait mode";
  expectWaiting();
  pty->type("\x1b[A");  // an arrow key: one key press of three bytes
  ASSERT_TRUE(pty->expect("scelta: "));
  leave();
  EXPECT_EQ(pty->output().find("[A"), std::string::npos);
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode()));
}

TEST_F(UrnaTerminal, EndOfInputAtThePromptEndsWithOneLineBreak) {
  start();
  ASSERT_TRUE(pty->expect("scelta: "));
  pty->type("\x04");  // Ctrl-D on an empty line
  const auto status = pty->waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(pty->readFor(kQuiet), "\r\n");
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode()));
}

struct LocaleCase {
  const char* name;
  std::vector<std::string> locale;
  std::string e;  // the letter è as it must reach the terminal
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class UrnaTerminalAccents : public UrnaTerminal, public testing::WithParamInterface<LocaleCase> {};

TEST_P(UrnaTerminalAccents, AccentedLettersFollowTheLocale) {
  start(GetParam().locale);
  ASSERT_TRUE(pty->expect("scelta: "));
  pty->type("1\n3\n2\n1\n3\n2\n");
  ASSERT_TRUE(pty->expect("0.666667"));
  const std::string& e = GetParam().e;
  const std::string& out = pty->output();
  EXPECT_NE(out.find("La tua popolazione " + e + " formata da ---> { 1 ; 2 ; 3 }"),
            std::string::npos);
  EXPECT_NE(out.find("La media " + e + " 2\r\nLa varianza " + e + " 0.666667"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, UrnaTerminalAccents,
    testing::Values(LocaleCase{"Utf8FromLang", {"LANG=C.UTF-8"}, "\xc3\xa8"},
                    LocaleCase{"Utf8FromLcAll", {"LC_ALL=C.UTF-8", "LANG=C"}, "\xc3\xa8"},
                    LocaleCase{"Utf8InTheCLocale", {"LC_ALL=C"}, "\xc3\xa8"},
                    LocaleCase{"CodePage", {"LC_ALL=it_IT.IBM437"}, "\x8a"}),
    CaseName());

// Lines typed ahead are entered words: the key wait between them takes a key of its own.
TEST_F(UrnaTerminal, AnswersPastedOverSeveralLinesAnswerThePromptsAcrossKeyWaits) {
  start();
  ASSERT_TRUE(pty->expect("scelta: "));
  pty->type("1\n3\n1\n2\n3\n2\n2\n5\n");  // choice 1 whole, then choice 2, then the farewell
  ASSERT_TRUE(pty->expect("0.666667"));
  ASSERT_TRUE(pty->waitForMode(keyWaitMode));
  expectWaiting();  // the lines typed ahead do not answer the wait
  pty->type("#");
  ASSERT_TRUE(pty->expect("Tabella medie")) << "the 2 typed ahead did not answer the menu";
  ASSERT_TRUE(pty->waitForMode(keyWaitMode));
  pty->type("#");
  ASSERT_TRUE(pty->expect("Var3= 1 F1= 2"));
  ASSERT_TRUE(pty->waitForMode(keyWaitMode));
  pty->type("##");  // the table has two key waits
  ASSERT_TRUE(pty->expect("GRAZIE !!!")) << "the 5 typed ahead did not answer the menu";
  ASSERT_TRUE(pty->waitForMode(keyWaitMode));
  pty->type("#");
  const auto status = pty->waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode()));
}

TEST_F(UrnaTerminal, AKeyTypedAheadWithoutEnterAnswersTheWait) {
  start();
  ASSERT_TRUE(pty->expect("scelta: "));
  pty->type("1\n3\n1\n2\n3\n2\n#");
  ASSERT_TRUE(pty->expect("0.666667"));
  ASSERT_TRUE(pty->expect("scelta: ")) << "the # did not answer the key wait";
  leave();
}

// Where the picture's cells are: the cursor moves of the drawing.
struct Extent {
  int moves = 0;
  int lastRow = 0;
  int lastColumn = 0;
};

Extent pictureExtent(std::string_view output) {
  Extent extent;
  for (size_t at = output.find("\x1b["); at != std::string_view::npos;
       at = output.find("\x1b[", at + 2)) {
    int row = 0;
    int column = 0;
    char end = 0;
    const std::string move(output.substr(at + 2, 12));
    if (std::sscanf(move.c_str(), "%d;%d%c", &row, &column, &end) == 3 && end == 'H') {
      ++extent.moves;
      extent.lastRow = std::max(extent.lastRow, row);
      extent.lastColumn = std::max(extent.lastColumn, column);
    }
  }
  return extent;
}

// The graph drawn in the terminal itself: the sessions have no display.
class UrnaTerminalGraph : public UrnaTerminal {
 protected:
  // From the start to the graph's key wait, over the means of 1, 2, 3 in samples of two.
  void reachGraph(unsigned short columns = 80, unsigned short rows = 24) {
    start({"LC_ALL=C.UTF-8"}, columns, rows);
    ASSERT_TRUE(pty->expect("scelta: "));
    pty->type("1\n3\n1\n2\n3\n2\n");
    ASSERT_TRUE(pty->expect("0.666667"));
    ASSERT_TRUE(pty->waitForMode(keyWaitMode));
    pty->type("#");
    ASSERT_TRUE(pty->expect("scelta: "));
    pty->type("2\n");
    ASSERT_TRUE(pty->expect("Premi un pulsante"));
    ASSERT_TRUE(pty->waitForMode(keyWaitMode));
    pty->type("#");
    ASSERT_TRUE(pty->expect("Var3= 1 F1= 2"));
    ASSERT_TRUE(pty->waitForMode(keyWaitMode));
    pty->type("##");  // the table has two key waits
    ASSERT_TRUE(pty->expect("scelta: "));
    ASSERT_TRUE(pty->waitForMode(lineMode));
    pty->type("4\n");
    ASSERT_TRUE(pty->expect("\x1b[?1049h")) << "no graph in the terminal";
    ASSERT_TRUE(pty->waitForMode(keyWaitMode));
    ASSERT_TRUE(pty->expect("\x1b[0m")) << "the picture is not drawn";
    const ScreenModes modes = screenModes(pty->output());
    ASSERT_TRUE(modes.alternate && modes.cursorHidden);
  }

  // The main screen, the cursor shown, no colour left set.
  void expectScreenAsFound() {
    const ScreenModes modes = screenModes(pty->output());
    EXPECT_FALSE(modes.alternate) << "left on the alternate screen";
    EXPECT_FALSE(modes.cursorHidden) << "cursor left hidden";
    EXPECT_FALSE(modes.coloured) << "a colour left set";
  }
};

TEST_F(UrnaTerminalGraph, CtrlZShowsTheShellTheMainScreenAndFgDrawsTheGraphAgain) {
  reachGraph();
  pty->type("\x1a");
  const auto stopped = pty->nextEvent();
  ASSERT_TRUE(stopped && WIFSTOPPED(*stopped) && WSTOPSIG(*stopped) == SIGTSTP);
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode())) << "stopped in the key-wait mode";
  pty->readFor(milliseconds(100));
  expectScreenAsFound();

  const size_t before = pty->output().size();
  pty->signal(SIGCONT);
  const auto resumed = pty->nextEvent();
  ASSERT_TRUE(resumed && WIFCONTINUED(*resumed));
  ASSERT_TRUE(pty->expect("\x1b[0m")) << "the graph is not drawn again";
  const std::string redrawn = pty->output().substr(before);
  EXPECT_NE(redrawn.find("\x1b[?1049h"), std::string::npos);
  EXPECT_GT(pictureExtent(redrawn).moves, 0);
  const ScreenModes modes = screenModes(pty->output());
  EXPECT_TRUE(modes.alternate && modes.cursorHidden);
  ASSERT_TRUE(pty->waitForMode(keyWaitMode)) << "resumed without the key-wait mode";
  expectWaiting();

  pty->type("#");
  ASSERT_TRUE(pty->expect("scelta: "));
  expectScreenAsFound();
  leave();
}

TEST_F(UrnaTerminalGraph, AResizeDrawsTheGraphAgainAtTheNewSize) {
  reachGraph(100, 30);
  EXPECT_GT(pictureExtent(pty->output()).lastRow, 12) << "the first picture must not fit";
  pty->readFor(milliseconds(100));
  const size_t before = pty->output().size();
  pty->resize(40, 12);
  ASSERT_TRUE(pty->expect("\x1b[0m")) << "the graph is not drawn again";
  const Extent redrawn = pictureExtent(pty->output().substr(before));
  EXPECT_GT(redrawn.moves, 0);
  EXPECT_LE(redrawn.lastRow, 12);
  EXPECT_LE(redrawn.lastColumn, 40);
  expectWaiting();
  pty->type("#");
  ASSERT_TRUE(pty->expect("scelta: "));
  expectScreenAsFound();
  leave();
}

struct SignalCase {
  enum class At { Prompt, KeyWait, Graph };
  const char* name;
  At at;              // the menu prompt, the refusal's key wait, or the graph's key wait
  std::string typed;  // a key that makes the terminal send the signal, or
  int sent;           // the signal sent to the program
  int expected;
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class UrnaTerminalSignals : public UrnaTerminalGraph,
                            public testing::WithParamInterface<SignalCase> {};

TEST_P(UrnaTerminalSignals, EndsByTheSignalWithTheModeAndTheScreenAsFound) {
  const SignalCase& c = GetParam();
  switch (c.at) {
    case SignalCase::At::Prompt:
      start();
      ASSERT_TRUE(pty->expect("scelta: "));
      ASSERT_TRUE(pty->waitForMode(lineMode));
      break;
    case SignalCase::At::KeyWait:
      start();
      reachKeyWait();
      break;
    case SignalCase::At::Graph:
      reachGraph();
      break;
  }
  if (c.typed.empty()) {
    pty->signal(c.sent);
  } else {
    pty->type(c.typed);
  }
  const auto status = pty->waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.expected) << *status;
  EXPECT_TRUE(sameMode(pty->mode(), pty->initialMode())) << "echo or line mode left off";
  pty->readFor(milliseconds(100));
  expectScreenAsFound();
}

using At = SignalCase::At;
INSTANTIATE_TEST_SUITE_P(
    Ends, UrnaTerminalSignals,
    testing::Values(SignalCase{"CtrlCInKeyWait", At::KeyWait, "\x03", 0, SIGINT},
                    SignalCase{"CtrlBackslashInKeyWait", At::KeyWait, "\x1c", 0, SIGQUIT},
                    SignalCase{"SigintInKeyWait", At::KeyWait, "", SIGINT, SIGINT},
                    SignalCase{"SigtermInKeyWait", At::KeyWait, "", SIGTERM, SIGTERM},
                    SignalCase{"SighupInKeyWait", At::KeyWait, "", SIGHUP, SIGHUP},
                    SignalCase{"CtrlCAtThePrompt", At::Prompt, "\x03", 0, SIGINT},
                    SignalCase{"CtrlCOnTheGraph", At::Graph, "\x03", 0, SIGINT},
                    SignalCase{"CtrlBackslashOnTheGraph", At::Graph, "\x1c", 0, SIGQUIT},
                    SignalCase{"SigintOnTheGraph", At::Graph, "", SIGINT, SIGINT},
                    SignalCase{"SigtermOnTheGraph", At::Graph, "", SIGTERM, SIGTERM},
                    SignalCase{"SighupOnTheGraph", At::Graph, "", SIGHUP, SIGHUP}),
    CaseName());

}  // namespace
