// The scale of an axis of the graph and the pixel of a value on it. The room of each side and
// the layout's own scale come from the layout; here they only meet the values of the table.
#include "urna/scala.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A position truncated toward zero. Positions far off the screen all land on the same spot
// off it, so no conversion can overflow; a position that is not a number is off it too.
int pixelOf(double position) {
  constexpr double kOff = 32767;
  if (std::isnan(position)) return -static_cast<int>(kOff);
  return static_cast<int>(std::trunc(std::clamp(position, -kOff, kOff)));
}

}  // namespace

int pixelSu(const Asse& asse, Scala scala, float valore) {
  const double distanza = double{valore} * scala.pixel / scala.unita;
  return pixelOf(static_cast<double>(asse.zero) + asse.verso * distanza);
}

Scala scalaAsse(const Asse& asse, float passo, std::span<const std::array<float, 2>> righe,
                int colonna) {
  const auto c = static_cast<size_t>(colonna);
  const Scala propria{passo};
  const bool tuttiDentro = std::all_of(righe.begin(), righe.end(), [&](const auto& riga) {
    const int p = pixelSu(asse, propria, riga[c]);
    return p >= 0 && p <= asse.max;
  });
  if (passo != 0 && tuttiDentro) return propria;
  // The furthest finite values on either side of the axis.
  float piu = 0;
  float meno = 0;
  for (const auto& riga : righe) {
    if (!std::isfinite(riga[c])) continue;
    piu = std::max(piu, riga[c]);
    meno = std::max(meno, -riga[c]);
  }
  // The side that needs the smaller scale sets it; with the room and the distance kept apart,
  // the furthest value lands on the edge itself, not a rounding short of it.
  std::optional<Scala> scelta;
  const auto prova = [&scelta](int spazio, float distanza) {
    if (spazio <= 0 || distanza <= 0) return;
    const Scala s{double(spazio), double{distanza}};
    if (!scelta || s.pixel / s.unita < scelta->pixel / scelta->unita) scelta = s;
  };
  prova(asse.avanti, piu);
  prova(asse.indietro, meno);
  return scelta.value_or(propria);
}
