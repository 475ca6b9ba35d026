// Both programs against hostile input and terminal events: signals at a prompt and in a key
// wait, Ctrl-Z, huge lines, NUL bytes and broken UTF-8, and output that cannot be written.
// Every case ends with the process gone within a bound and the terminal's mode as found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "tests/support/case_names.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pipe_run.hpp"
#include "tests/support/pty_session.hpp"

namespace {

// What a test needs to know of each program: how to reach a key wait and how to leave.
struct Program {
  const char* name;
  const char* binary;
  const char* menuCue;
  const char* refusedChoice;  // a choice refused with one key wait at the start
  const char* refusalMarker;
  const char* leave;  // the last choice
  const char* farewell;
  const char* dialogue;  // a whole run through every step, to the farewell
};

const Program kUrna{"urna",          URNA_BINARY, "scelta: ",   "4\n",
                    "FREQUENZE !!!", "5\n",       "GRAZIE !!!", "1 4 1 2 3 4 2 2 3 4 5\n"};
const Program kScelta{
    "scelta",      SCELTA_BINARY, "scelta: ",    "2\n",
    "alterantive", "4\n",         "Arrivederci", "1 2 0.5 0.5 2 10 15 20 15 2 1 3 1 4\n"};

struct SignalCase {
  const char* name;
  const Program* program;
  bool inKeyWait;
  int sent;
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class SignalFaults : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalFaults, EndByTheSignalWithTheModeAsFound) {
  const SignalCase& c = GetParam();
  PtyOptions options;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  PtySession pty(c.program->binary, options);
  ASSERT_TRUE(pty.expect(c.program->menuCue));
  if (c.inKeyWait) {
    pty.type(c.program->refusedChoice);
    ASSERT_TRUE(pty.expect(c.program->refusalMarker));
    ASSERT_TRUE(pty.waitForMode(keyWaitMode));
  } else {
    ASSERT_TRUE(pty.waitForMode(lineMode));
  }
  pty.signal(c.sent);
  const auto status = pty.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.sent) << *status;
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode()));
}

// The sampling program's key-wait signals are covered with its own terminal tests.
INSTANTIATE_TEST_SUITE_P(
    Programs, SignalFaults,
    testing::Values(SignalCase{"UrnaSigtermAtPrompt", &kUrna, false, SIGTERM},
                    SignalCase{"UrnaSighupAtPrompt", &kUrna, false, SIGHUP},
                    SignalCase{"SceltaSigintAtPrompt", &kScelta, false, SIGINT},
                    SignalCase{"SceltaSigtermAtPrompt", &kScelta, false, SIGTERM},
                    SignalCase{"SceltaSighupAtPrompt", &kScelta, false, SIGHUP},
                    SignalCase{"SceltaSigintInKeyWait", &kScelta, true, SIGINT},
                    SignalCase{"SceltaSigtermInKeyWait", &kScelta, true, SIGTERM},
                    SignalCase{"SceltaSighupInKeyWait", &kScelta, true, SIGHUP}),
    CaseName());

TEST(TerminalFaults, SceltaCtrlZInAKeyWaitResumesWaiting) {
  PtyOptions options;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  PtySession pty(SCELTA_BINARY, options);
  ASSERT_TRUE(pty.expect("scelta: "));
  pty.type("2\n");
  ASSERT_TRUE(pty.expect("alterantive"));
  ASSERT_TRUE(pty.waitForMode(keyWaitMode));
  pty.type("\x1a");
  const auto stopped = pty.nextEvent();
  ASSERT_TRUE(stopped.has_value() && WIFSTOPPED(*stopped));
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode())) << "stopped with the key-wait mode on";
  pty.signal(SIGCONT);
  ASSERT_TRUE(pty.waitForMode(keyWaitMode)) << "resumed without its key-wait mode";
  pty.type(" ");
  ASSERT_TRUE(pty.expect("scelta: "));
  pty.type("4\n");
  ASSERT_TRUE(pty.expect("Arrivederci"));
  pty.type(" ");
  const auto status = pty.waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode()));
}

struct InputCase {
  const char* name;
  std::string input;       // followed by the program's last choice
  bool allRefused = true;  // false when the bytes may happen to start a choice
  friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }
};

std::string bytes(size_t count, char c) {
  return std::string(count, c);
}

std::string noise(size_t count) {
  std::string out;
  unsigned state = 12345;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    out += static_cast<char>(state >> 16);
  }
  return out;
}

class HostileInput : public testing::TestWithParam<std::tuple<const Program*, InputCase>> {};

// Refused words leave the last choice to end the program; random bytes may start a choice
// of their own, and then only a normal end at the end of input is asked for.
TEST_P(HostileInput, IsRefusedAndTheProgramStillEnds) {
  const auto& [program, c] = GetParam();
  PipeOptions options;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  options.timeout = std::chrono::minutes(10);  // megabytes under a sanitizer take seconds
  const PipeResult run = runPiped(program->binary, c.input + "\n" + program->leave, options);
  EXPECT_FALSE(run.timedOut);
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  if (c.allRefused) {
    EXPECT_NE(run.out.find(program->farewell), std::string::npos);
  }
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInput,
    testing::Combine(testing::Values(&kUrna, &kScelta),
                     testing::Values(InputCase{"EightMegabyteWord", bytes(8 << 20, '7')},
                                     InputCase{"TwoMegabyteLineOfWords",
                                               [] {
                                                 std::string line;
                                                 while (line.size() < (2u << 20))
                                                   line += "abc 0 -1 9.9.9 ";
                                                 return line;
                                               }()},
                                     InputCase{"NulBytes", std::string("\0\0 5\0 1\0\0\0", 11)},
                                     InputCase{"BrokenUtf8", "\xc3 \xff\xfe 1\xe2\x82 \xc3("},
                                     InputCase{"ControlBytes", "\x1b[2J \x07\x08\x7f 3\x1b"},
                                     InputCase{"RandomBytes", noise(1 << 20), false})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param)->name) + std::get<1>(info.param).name;
    });

struct EndCase {
  const char* name;
  const char* input;
  const char* lastPrompt;  // the output ends with this text and one line break
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class SceltaInputEnds : public testing::TestWithParam<EndCase> {};

TEST_P(SceltaInputEnds, AtOnceWithOneLineBreak) {
  PipeOptions options;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  const PipeResult run = runPiped(SCELTA_BINARY, GetParam().input, options);
  EXPECT_FALSE(run.timedOut);
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  const std::string tail = std::string(GetParam().lastPrompt) + "\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, SceltaInputEnds,
    testing::Values(EndCase{"Menu", "", "scelta: "}, EndCase{"MenuAfterRefusal", "2", "scelta: "},
                    EndCase{"Events", "1", "N: "}, EndCase{"EventsAfterRefusal", "1 51", "N: "},
                    EndCase{"Probability", "1 2", "p(1): "},
                    EndCase{"ProbabilityAfterRefusal", "1 2 1.5", "p(1): "},
                    EndCase{"Alternatives", "1 2 0.5 0.5", "N: "},
                    EndCase{"Payoff", "1 2 0.5 0.5 2 1", "Alternativa 2 = "},
                    EndCase{"RiskLevel", "1 2 0.5 0.5 2 1 2 3 4 2", "rischio "},
                    EndCase{"RiskLevelAfterRefusal", "1 2 0.5 0.5 2 1 2 3 4 2 abc",
                            "maggiore di 0\n\tInserisci il livello massimo di rischio "}),
    CaseName());

class ReaderGoesAway : public testing::TestWithParam<const Program*> {};

// Refused menu entries for ever, and a reader that takes one byte and goes: with SIGPIPE
// at its default the signal ends the program, as it ends any filter; ignored, the failed
// write does.
TEST_P(ReaderGoesAway, TheProgramEndsAtOnce) {
  std::string input;
  for (int i = 0; i < 500000; ++i) input += "9\n";
  for (const bool ignoreSigpipe : {true, false}) {
    SCOPED_TRACE(ignoreSigpipe ? "SIGPIPE ignored" : "SIGPIPE default");
    PipeOptions options;
    options.env = childEnvironment({"LC_ALL=C.UTF-8"});
    options.closeOutputAfter = 1;
    options.ignoreSigpipe = ignoreSigpipe;
    const PipeResult run = runPiped(GetParam()->binary, input, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(ignoreSigpipe ? run.exitedWith(1) : run.killedBy(SIGPIPE)) << run.status;
    EXPECT_LT(run.inputTaken, input.size()) << "it went on reading the whole input";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ReaderGoesAway, testing::Values(&kUrna, &kScelta), CaseName());

struct UnwrittenCase {
  const char* name;
  Output output;
  const char* reason;  // as the system gives it
  friend void PrintTo(const UnwrittenCase& c, std::ostream* os) { *os << c.name; }
};

class UnwrittenOutput : public testing::TestWithParam<std::tuple<const Program*, UnwrittenCase>> {};

// The menu cannot be written: the program says why in one line and ends with status 1
// before it reads a byte, so the input still holds every word.
TEST_P(UnwrittenOutput, IsAFailureToldInOneLineAndNothingMoreIsRead) {
  const auto& [program, c] = GetParam();
  PipeOptions options;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  options.output = c.output;
  options.ignoreSigpipe = true;
  options.inputFromFile = true;
  const PipeResult run = runPiped(program->binary, program->dialogue, options);
  EXPECT_TRUE(run.exitedWith(1)) << run.status;
  EXPECT_EQ(run.err,
            std::string(program->name) + ": impossibile scrivere l'output: " + c.reason + "\n");
  EXPECT_EQ(run.inputTaken, 0u) << "it read on after the output had failed";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwrittenOutput,
    testing::Combine(
        testing::Values(&kUrna, &kScelta),
        testing::Values(UnwrittenCase{"FullDisk", Output::DevFull, "No space left on device"},
                        UnwrittenCase{"ReaderGone", Output::ReaderGone, "Broken pipe"},
                        UnwrittenCase{"OutputClosed", Output::Closed, "Bad file descriptor"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param)->name) + std::get<1>(info.param).name;
    });

class WholeDialogue : public testing::TestWithParam<const Program*> {};

TEST_P(WholeDialogue, WrittenToAFileEndsWithStatusZeroAndTheBytesOfAPipe) {
  PipeOptions options;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  const PipeResult piped = runPiped(GetParam()->binary, GetParam()->dialogue, options);
  options.output = Output::File;
  const PipeResult toFile = runPiped(GetParam()->binary, GetParam()->dialogue, options);
  EXPECT_TRUE(toFile.exitedWith(0)) << toFile.status;
  EXPECT_EQ(toFile.err, "");
  EXPECT_TRUE(toFile.out.ends_with(GetParam()->farewell)) << toFile.out;
  EXPECT_EQ(toFile.out, piped.out);
}

INSTANTIATE_TEST_SUITE_P(Programs, WholeDialogue, testing::Values(&kUrna, &kScelta), CaseName());

}  // namespace
