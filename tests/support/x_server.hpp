// A virtual X server of a test's own, for the tests of the window on a real display: the
// window is then read back from the server and typed into as a person's screen would be.
#pragma once

#include <sys/types.h>

#include <string>

// A display number from `from` on with no server and no lock: nothing answers there.
int freeDisplay(int from);

class XServer {
 public:
  // Starts the server at `binary` (Xvfb) on a display number nobody uses, with one screen
  // of the given size and depth ("800x600x24").
  explicit XServer(const std::string& binary, const std::string& screen = "800x600x24");
  ~XServer() { stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool running() const { return pid_ > 0; }
  std::string display() const { return ":" + std::to_string(display_); }
  void stop();

 private:
  // Whether the display's lock names this server: another test may have raced for it.
  bool locksDisplay(pid_t pid) const;

  int display_ = -1;
  pid_t pid_ = -1;
};
