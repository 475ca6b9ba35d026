// Picks the graphics screen when the graph opens, so a window that cannot open (no display,
// a lost connection) leaves the terminal to draw instead.
#include "open_screen.hpp"

#include "terminal_screen.hpp"
#include "window_screen.hpp"

std::unique_ptr<Screen> openScreen(Console& console) {
  return openScreenWith(console, openWindowScreen);
}

std::unique_ptr<Screen> openScreenWith(Console& console, const ScreenOpener& openWindow) {
  if (auto window = openWindow(console)) return window;
  return openTerminalScreen(console);
}
