// The terminal mode of one key wait: single key presses, no echo, for as long as the wait
// lasts. Only this header's source changes the terminal's mode or installs signal handlers.
#pragma once

// Puts the terminal on the descriptor into the key-wait mode (no line editing, no echo) and
// gives back the mode it found when it goes. While it is held, SIGINT, SIGTERM, SIGHUP and
// SIGQUIT give the mode back before ending the process as they would have anyway; Ctrl-Z
// gives it back before the stop, and a resumed process is in the key-wait mode again.
// One at a time: a key wait does not nest.
class KeyWaitMode {
 public:
  explicit KeyWaitMode(int fd);
  ~KeyWaitMode();
  KeyWaitMode(const KeyWaitMode&) = delete;
  KeyWaitMode& operator=(const KeyWaitMode&) = delete;

  // False when the descriptor is no terminal and nothing was changed.
  bool held() const { return held_; }

 private:
  bool held_ = false;
};
