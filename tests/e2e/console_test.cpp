// The process console through a small probe program: the timed key wait, the progress bar
// and the terminal's facts, on a pseudo-terminal and over pipes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/pipe_run.hpp"
#include "tests/support/pty_session.hpp"

namespace {

using std::chrono::milliseconds;

struct ProbeRun {
  std::string out;
  std::optional<int> status;
};

// Runs the probe on a terminal to its end, typing nothing.
ProbeRun onTerminal(const std::vector<std::string>& args, PtyOptions options = {}) {
  options.args = args;
  if (options.env.empty()) options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  PtySession pty(PROCESS_CONSOLE_PROBE, options);
  ProbeRun run;
  run.status = pty.waitExit();
  run.out = pty.readFor(milliseconds(100));
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode()));
  return run;
}

PipeResult piped(const std::vector<std::string>& args) {
  PipeOptions options;
  options.args = args;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  return runPiped(PROCESS_CONSOLE_PROBE, "", options);
}

bool exitedNormally(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(ConsoleKeyFor, GivesUpAfterItsTimeWithTheModeAsFound) {
  const ProbeRun run = onTerminal({"keyfor", "200"});
  EXPECT_TRUE(exitedNormally(run.status));
  EXPECT_EQ(run.out, "ready\r\ntimed out\r\n");
}

TEST(ConsoleKeyFor, AKeyEndsItUnechoed) {
  PtyOptions options;
  options.args = {"keyfor", "60000"};
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  PtySession pty(PROCESS_CONSOLE_PROBE, options);
  ASSERT_TRUE(pty.expect("ready\r\n"));
  ASSERT_TRUE(pty.waitForMode(keyWaitMode));
  pty.type("\x1b[A");  // an arrow key: one key press of three bytes
  ASSERT_TRUE(exitedNormally(pty.waitExit()));
  EXPECT_EQ(pty.readFor(milliseconds(100)), "pressed\r\n");
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode()));
}

TEST(ConsoleKeyFor, ReturnsAtOnceWhenTheInputIsNoTerminal) {
  const PipeResult run = piped({"keyfor", "3600000"});  // an hour, where the harness waits a minute
  EXPECT_TRUE(run.exitedWith(0)) << (run.timedOut ? "it waited" : "");
  EXPECT_EQ(run.out, "ready\npressed\n");
}

TEST(ConsoleKeyOr, HoldsTheKeyWaitModeUntilAnsweredElsewhere) {
  const ProbeRun run = onTerminal({"keyor", "10"});
  EXPECT_TRUE(exitedNormally(run.status));
  EXPECT_EQ(run.out, "ready\r\nelsewhere held\r\n");
}

TEST(ConsoleKeyOr, AKeyEndsItUnechoed) {
  PtyOptions options;
  options.args = {"keyor", "1000000"};
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  PtySession pty(PROCESS_CONSOLE_PROBE, options);
  ASSERT_TRUE(pty.expect("ready\r\n"));
  ASSERT_TRUE(pty.waitForMode(keyWaitMode));
  pty.type("k");
  ASSERT_TRUE(exitedNormally(pty.waitExit()));
  EXPECT_EQ(pty.readFor(milliseconds(100)), "pressed held\r\n");
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode()));
}

// The work goes on until the bar has been seen, however long that takes here; when the
// bar comes and how often it is drawn are the console core's tests, on a clock of their own.
TEST(ConsoleProgress, LongWorkDrawsABarBelowTheLineAndErasesIt) {
  PtyOptions options;
  options.args = {"progress", "0"};
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  PtySession pty(PROCESS_CONSOLE_PROBE, options);
  ASSERT_TRUE(pty.expect("%\x1b[K")) << "no bar";
  pty.signal(SIGUSR1);
  ASSERT_TRUE(exitedNormally(pty.waitExit()));
  pty.readFor(milliseconds(100));
  const std::string& out = pty.output();
  // "\twork" leaves the cursor at column 13; the bar goes on the next line and, when
  // erased, the cursor goes back up to that column.
  EXPECT_TRUE(out.starts_with("\twork\r\n\r[")) << out;
  EXPECT_TRUE(out.ends_with("\r\x1b[K\x1b[A\x1b[13G done\r\n")) << out;
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode()));
}

TEST(ConsoleProgress, NothingWhenTheOutputIsNoTerminal) {
  const PipeResult run = piped({"progress", "1000"});
  EXPECT_TRUE(run.exitedWith(0));
  EXPECT_EQ(run.out, "\twork done\n");
}

TEST(ConsoleFacts, OnATerminal) {
  PtyOptions options;
  options.columns = 100;
  options.rows = 30;
  options.env = childEnvironment({"LANG=it_IT.IBM437"});
  const ProbeRun run = onTerminal({"facts"}, options);
  EXPECT_EQ(run.out, "terminal yes\r\nunicode no\r\nsize 100x30\r\n");
}

TEST(ConsoleFacts, OverAPipe) {
  const PipeResult run = piped({"facts"});
  EXPECT_EQ(run.out, "terminal no\nunicode yes\nsize none\n");
}

}  // namespace
