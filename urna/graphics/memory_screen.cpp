// The in-memory graphics screen: every drawing operation lands on its canvas.
// The drawing colour is the highest of the sixteen and never changes.
#include "urna/graphics/memory_screen.hpp"

#include "urna/graphics/palette.hpp"

void MemoryScreen::initgraph(int16_t& driver, int16_t& mode) {
  driver = kDriver;
  mode = kMode;
  canvas_.clear(colour::kBlack);
  colour_ = colour::kWhite;
}

void MemoryScreen::line(int x1, int y1, int x2, int y2) {
  canvas_.line(x1, y1, x2, y2, colour_);
}

void MemoryScreen::outtextxy(int x, int y, std::string_view text) {
  canvas_.text(x, y, text, colour_);
}

void MemoryScreen::putpixel(int x, int y, int colour) {
  canvas_.plot(x, y, colour);
}
