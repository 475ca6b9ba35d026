// Picks the graphics screen when the graph opens, so a window that cannot open (no display,
// a lost connection) leaves the terminal to draw instead.
#include "urna/graphics/open_screen.hpp"

#include "urna/graphics/terminal_screen.hpp"
#include "urna/graphics/window_screen.hpp"

std::unique_ptr<Screen> openScreen(DrawingConsole& console) {
  if (auto window = openWindowScreen(console)) return window;
  return openTerminalScreen(console);
}
