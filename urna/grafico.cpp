// Choice 4 of the sampling program: the distribution of the sample means on a graphics screen.
// One point per row of the means table, over the axes of one of two layouts.
#include <algorithm>
#include <cmath>

#include "entry.hpp"
#include "urna.hpp"

namespace {

constexpr int16_t kPointColour = 2;

// A position truncated toward zero. Positions far off the screen all land on the same spot
// off it, so no conversion can overflow; a position that is not a number is off it too.
int pixelOf(double position) {
  constexpr double kOff = 32767;
  if (std::isnan(position)) return -static_cast<int>(kOff);
  return static_cast<int>(std::trunc(std::clamp(position, -kOff, kOff)));
}

}  // namespace

void putassi(Screen& screen, int16_t i) {
  const int maxx = screen.getmaxx();
  const int maxy = screen.getmaxy();
  screen.line(maxx - 7, maxy - 13, maxx, maxy - 20);
  screen.line(maxx - 7, maxy - 27, maxx, maxy - 20);
  if (i == 0) {
    screen.line(maxx / 2 - 7, 7, maxx / 2, 0);
    screen.line(maxx / 2 + 7, 7, maxx / 2, 0);
    screen.line(maxx / 2, 0, maxx / 2, maxy);
  } else {
    screen.line(13, 7, 20, 0);
    screen.line(27, 7, 20, 0);
    screen.line(20, 0, 20, maxy);
  }
  screen.line(0, maxy - 20, maxx, maxy - 20);
  screen.outtextxy(maxx - 20, maxy - 15, "x");
  screen.outtextxy(i == 0 ? 300 : 5, 12, "y");
}

void grafico(Console& console, Urna& urna, const ScreenOpener& openScreen) {
  std::unique_ptr<Screen> screen = openScreen ? openScreen(console) : nullptr;
  if (!screen) {
    console.write("\n\n\tIMPOSSIBILE APRIRE LO SCHERMO GRAFICO !!!");
    waitKey(console);
    return;
  }
  int16_t axx = 1;
  int16_t dg = 0;
  int16_t mg = 0;
  screen->initgraph(dg, mg);
  // The count never runs past the rows there are.
  const int32_t num = std::clamp<int32_t>(urna.num, 0, static_cast<int32_t>(urna.matrix.size()));
  if (num > 0 && urna.matrix[0][0] < 0) axx = 0;
  putassi(*screen, axx);
  const int maxx = screen->getmaxx();
  const int maxy = screen->getmaxy();
  float difx = 0;
  float dify = 0;
  if (axx != 0 && num > 0) {
    difx = static_cast<float>((maxx - 100) / num);
    dify = static_cast<float>((maxy - 100) / num);
  }
  for (int32_t cont = 0; cont < num; ++cont) {
    const float x = urna.matrix[static_cast<size_t>(cont)][0];
    const float y = urna.matrix[static_cast<size_t>(cont)][1];
    double px = 0;
    double py = 0;
    if (axx == 0) {
      px = double(maxx / 2) + 20.0 * double{x};
      py = double(maxy / 2) - 20.0 * double{y};
    } else {
      px = 20.0 + double{x} * double{difx};
      py = double(maxy - 20) - double{y} * double{dify};
    }
    screen->putpixel(pixelOf(px), pixelOf(py), kPointColour);
  }
  const bool key = screen->waitKey();
  screen->closegraph();
  if (!key) throw InputEnded{};
}
