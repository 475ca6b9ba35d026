// What every desktop window of the graph does alike: it shows the canvas, waits for a key in
// the window or in the terminal slice by slice, and goes at closegraph. Each window system
// supplies only its WindowSide: showing a picture and telling whether a key came.
#pragma once

#include <memory>

#include "urna/graphics/memory_screen.hpp"

// How long each look at the terminal lasts while the window waits for a key.
inline constexpr int kWindowSliceMilliseconds = 20;

// One open window of a window system. Its end closes the window.
class WindowSide {
 public:
  virtual ~WindowSide() = default;
  // Brings the window up on its first call, then shows the canvas in it. False when the
  // window is gone.
  virtual bool show(const Canvas& canvas) = 0;
  // Takes the window's events: true once a key came in it or it is being closed or is gone.
  virtual bool answered() = 0;
};

class WindowShell final : public MemoryScreen {
 public:
  WindowShell(DrawingConsole& console, std::unique_ptr<WindowSide> window)
      : MemoryScreen(console), window_(std::move(window)) {}

  // Shows the canvas as drawn (the first time bringing the window up), then waits for a key
  // in the window, closing the window, a key in the terminal, or the window going away,
  // whichever comes first. When the terminal's input ends the run is over, as at any other
  // key wait; a lost window ends the graph alone.
  bool waitKey() override;
  void closegraph() override { window_.reset(); }

 private:
  void show();

  std::unique_ptr<WindowSide> window_;
};
