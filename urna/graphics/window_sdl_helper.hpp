// The helper process that holds the SDL window: it loads SDL, opens the window, shows each
// canvas the program sends and tells the program of keys, until told to quit.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "window_sdl_loader.hpp"

class WindowHelper {
 public:
  explicit WindowHelper(int channel);
  virtual ~WindowHelper();

  // Runs the helper on its end of the channel; the result is its exit status.
  int run();

 protected:
  // Carries out one message of the program: the exit status when the helper is to end.
  virtual std::optional<int> obey(char command);

  int channel() const { return channel_; }
  const Sdl& sdl() const { return sdl_; }
  SDL_Window* window() const;

 private:
  class Window;

  int channel_;
  Sdl sdl_{};
  std::unique_ptr<Window> window_;
};

// The helper of a window screen.
int runWindowHelper(int channel);
