// The program's side of the SDL window: a helper process holds the window, and the program
// sends it each finished canvas and hears from it of keys.
#pragma once

#include <sys/types.h>

#include "urna/graphics/window_shell.hpp"

class HelperConnection final : public WindowSide {
 public:
  // Starts the helper and waits for its word on whether the window opened.
  HelperConnection();
  // Tells the helper to go, and does not wait for long: a helper stuck on a dead display is
  // ended.
  ~HelperConnection() override;

  bool opened() const { return channel_ >= 0; }
  bool show(const Canvas& canvas) override;
  // True on the helper's word, and when the helper is gone: the window went with it.
  bool answered() override;

 private:
  void lost();

  bool answered_ = false;
  pid_t helper_ = -1;
  int channel_ = -1;
};
