// The sampling program on a pseudo-terminal: key waits that block without echo and leave
// the words alone, the terminal's mode as found after every kind of end, Ctrl-Z in a key
// wait, and accented letters as the locale wants them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "child_process.hpp"
#include "pty_session.hpp"
#include "urna_screens.hpp"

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
  PtySession& start(const std::vector<std::string>& locale = {"LC_ALL=C.UTF-8"}) {
    PtyOptions options;
    options.env = childEnvironment(locale);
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

  // From the menu just shown: the farewell, its key, and the end with status 0.
  void leave() {
    ASSERT_TRUE(pty->waitForMode(lineMode));
    pty->type("5\n");
    ASSERT_TRUE(pty->expect("GRAZIE !!!"));
    ASSERT_TRUE(pty->waitForMode(keyWaitMode));
    pty->type("#");
    const auto status = pty->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }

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

struct SignalCase {
  const char* name;
  bool inKeyWait;     // else at the menu prompt
  std::string typed;  // a key that makes the terminal send the signal, or
  int sent;           // the signal sent to the program
  int expected;
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class UrnaTerminalSignals : public UrnaTerminal, public testing::WithParamInterface<SignalCase> {};

TEST_P(UrnaTerminalSignals, EndsByTheSignalWithTheModeAsFound) {
  const SignalCase& c = GetParam();
  start();
  if (c.inKeyWait) {
    reachKeyWait();
  } else {
    ASSERT_TRUE(pty->expect("scelta: "));
    ASSERT_TRUE(pty->waitForMode(lineMode));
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
}

INSTANTIATE_TEST_SUITE_P(Ends, UrnaTerminalSignals,
                         testing::Values(SignalCase{"CtrlCInKeyWait", true, "\x03", 0, SIGINT},
                                         SignalCase{"CtrlBackslashInKeyWait", true, "\x1c", 0,
                                                    SIGQUIT},
                                         SignalCase{"SigintInKeyWait", true, "", SIGINT, SIGINT},
                                         SignalCase{"SigtermInKeyWait", true, "", SIGTERM, SIGTERM},
                                         SignalCase{"SighupInKeyWait", true, "", SIGHUP, SIGHUP},
                                         SignalCase{"CtrlCAtThePrompt", false, "\x03", 0, SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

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
                    LocaleCase{"CodePageInTheCLocale", {"LC_ALL=C"}, "\x8a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
