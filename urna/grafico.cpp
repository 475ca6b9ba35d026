// Choice 4 of the sampling program: the distribution of the sample means on a graphics screen.
// One point per row of the means table, over the axes of one of two layouts.
#include <algorithm>
#include <span>

#include "common/text/entry.hpp"
#include "urna/scala.hpp"
#include "urna/urna.hpp"

namespace {

constexpr int16_t kPointColour = 2;
// The points' area ends this far from the screen's edges at the top and at the sides.
constexpr int kMargin = 80;

// Each axis: where the value 0 lies, which way the values grow, and the room on either
// side. The sides where the layout puts no points reach the screen's edge. Layout 0 crosses
// the axes in the middle, the other one at the bottom left.
Asse asseX(int16_t axx, int maxx) {
  if (axx == 0) {
    return {.zero = maxx / 2,
            .verso = 1,
            .max = maxx,
            .avanti = maxx - kMargin - maxx / 2,
            .indietro = maxx / 2 - kMargin};
  }
  return {.zero = 20, .verso = 1, .max = maxx, .avanti = maxx - kMargin - 20, .indietro = 20};
}

Asse asseY(int16_t axx, int maxy) {
  if (axx == 0) {
    return {.zero = maxy / 2,
            .verso = -1,
            .max = maxy,
            .avanti = maxy / 2 - kMargin,
            .indietro = maxy - maxy / 2};
  }
  return {
      .zero = maxy - 20, .verso = -1, .max = maxy, .avanti = maxy - 20 - kMargin, .indietro = 20};
}

// The layout's own pixels per unit along an axis of `max` pixels: 20 in the middle, from the
// screen and the number of rows at the left.
float passoAsse(int16_t axx, int max, int32_t num) {
  if (axx == 0 || num <= 0) return 20;
  return static_cast<float>((max - 100) / num);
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

void grafico(DrawingConsole& console, Urna& urna, const ScreenOpener& openScreen) {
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
  const int32_t num = urna.num();
  if (num > 0 && urna.matrix[0][0] < 0) axx = 0;
  putassi(*screen, axx);
  const int maxx = screen->getmaxx();
  const int maxy = screen->getmaxy();
  const Asse ax = asseX(axx, maxx);
  const Asse ay = asseY(axx, maxy);
  const float difx = passoAsse(axx, maxx, num);
  const float dify = passoAsse(axx, maxy, num);
  const std::span<const std::array<float, 2>> righe(urna.matrix.data(), static_cast<size_t>(num));
  const Scala sx = scalaAsse(ax, difx, righe, 0);
  const Scala sy = scalaAsse(ay, dify, righe, 1);
  for (const auto& [x, y] : righe) {
    screen->putpixel(pixelSu(ax, sx, x), pixelSu(ay, sy, y), kPointColour);
  }
  const bool key = screen->waitKey();
  screen->closegraph();
  if (!key) throw InputEnded{};
}
