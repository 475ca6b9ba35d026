// The last steps of every end-to-end run of urna on a terminal: the farewell from the menu,
// its key, and the end of the process with status 0.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/support/pty_session.hpp"

// From the menu just written: choice 5, the key after the farewell, then the end.
inline void leaveFromTheMenu(PtySession& pty) {
  ASSERT_TRUE(pty.waitForMode(lineMode));
  pty.type("5\n");
  ASSERT_TRUE(pty.expect("GRAZIE !!!"));
  ASSERT_TRUE(pty.waitForMode(keyWaitMode));
  pty.type(" ");
  const auto status = pty.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}
