// The program's side of the SDL window: a helper process holds the window, and the program
// sends it each finished canvas and hears from it of keys.
#pragma once

#include <sys/types.h>

#include "window_shell.hpp"

class HelperConnection : public WindowSide {
 public:
  // The helper's main: runs on its end of the channel, gives the helper's exit status.
  using HelperMain = int (*)(int channel);

  // Starts a helper running `main` and waits for its word on whether the window opened.
  explicit HelperConnection(HelperMain main);
  // Tells the helper to go, and does not wait for long: a helper stuck on a dead display is
  // ended.
  ~HelperConnection() override;

  bool opened() const { return channel_ >= 0; }
  bool show(const Canvas& canvas) override;
  // True on the helper's word, and when the helper is gone: the window went with it.
  bool answered() override;

 protected:
  int channel() const { return channel_; }
  void lost();

  bool answered_ = false;

 private:
  pid_t helper_ = -1;
  int channel_ = -1;
};
