// The graphics screen drawn in the terminal itself, for a session without a display: the
// canvas reduced to character cells on the alternate screen, in colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/console/drawing_console.hpp"
#include "urna/graphics/canvas.hpp"
#include "urna/graphics/screen.hpp"

// Where the canvas lands in a terminal. Each character cell holds a block of dots (2 x 4
// braille dots in a UTF-8 terminal, one character otherwise); every canvas pixel falls on
// exactly one dot, and a dot is lit when any of its pixels is.
struct TerminalFit {
  int dotsAcross = 1;  // dots per cell
  int dotsDown = 1;
  int width = 1;  // the grid of dots the whole canvas is reduced to
  int height = 1;
  int left = 0;  // the cell of the picture's top-left dot, counted from 0
  int top = 0;

  int dotX(int x) const { return static_cast<int>(int64_t{x} * width / Canvas::kWidth); }
  int dotY(int y) const { return static_cast<int>(int64_t{y} * height / Canvas::kHeight); }
};

// The largest picture of the canvas's proportions that fits the terminal, centred, never
// more dots than pixels. Cells are taken as twice as tall as they are wide.
TerminalFit fitTerminal(DrawingConsole::Size size, bool unicode);

// The bytes that draw the canvas: cursor moves, colours and characters, ending with the
// colours reset. Blank cells are left as the cleared screen has them.
std::string drawInTerminal(const Canvas& canvas, const TerminalFit& fit, bool unicode);

// A screen in the terminal when standard output is one; null otherwise.
std::unique_ptr<Screen> openTerminalScreen(DrawingConsole& console);
