// The graphics screen as the sampling program draws on it: open, draw lines, texts and
// pixels, wait for a key, close. Which screen it gets is decided when the screen is opened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "common/console/drawing_console.hpp"

class Screen {
 public:
  virtual ~Screen() = default;

  // Clears the screen and sets the defaults: solid one-pixel lines in colour 15, background 0,
  // text in the 8 x 8 font at size 1. Reports the driver and mode in use.
  virtual void initgraph(int16_t& driver, int16_t& mode) = 0;
  virtual int getmaxx() const = 0;
  virtual int getmaxy() const = 0;
  // Drawing clips everything outside the screen.
  virtual void line(int x1, int y1, int x2, int y2) = 0;
  virtual void outtextxy(int x, int y, std::string_view text) = 0;
  virtual void putpixel(int x, int y, int colour) = 0;
  // Back to the text screen.
  virtual void closegraph() = 0;

  // Shows what is drawn and waits for one key, wherever the screen takes keys from.
  // False when no key can ever come.
  virtual bool waitKey() = 0;
};

// Opens the graphics screen that suits the console, or none (null) when none can open.
using ScreenOpener = std::function<std::unique_ptr<Screen>(DrawingConsole&)>;
