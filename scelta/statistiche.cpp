// Expected value and standard deviation of every alternative, weighted by the
// probabilities, and their listing at the end of choice 1.
#include <cmath>

#include "common/text/entry.hpp"
#include "common/text/format.hpp"
#include "scelta/registro.hpp"
#include "scelta/scelta.hpp"

// Every running sum is formed in double and stored back in single precision at each
// step, so the results do not depend on how wide the machine's registers are.
void statistiche(Scelta& scelta) {
  scelta.media = 0;
  for (int16_t i = 0; i < scelta.numAlt; ++i) {
    for (int16_t j = 0; j < scelta.numEve; ++j) {
      scelta.media =
          narrow(double{scelta.matrix[j][i]} * double{scelta.eventi[j]} + double{scelta.media});
    }
    scelta.medie[i] = scelta.media;
    scelta.media = 0;
  }
  for (int16_t i = 0; i < scelta.numAlt; ++i) {
    for (int16_t j = 0; j < scelta.numEve; ++j) {
      const double scostamento = double{scelta.matrix[j][i]} - double{scelta.medie[i]};
      scelta.scarto =
          narrow(std::pow(scostamento, 2.0) * double{scelta.eventi[j]} + double{scelta.scarto});
    }
    scelta.scarti[i] = narrow(std::sqrt(double{scelta.scarto}));
    scelta.scarto = 0;
  }
}

// The screen was just cleared by the last payoff prompt; the listing is not paged.
void elenco(Console& console, const Scelta& scelta, Registro* registro) {
  for (int16_t i = 0; i < scelta.numAlt; ++i) {
    console.write("\n\n\tAlternativa ");
    console.write(formatInt(i + 1));
    console.write(" Media= ");
    console.write(formatFloat(scelta.medie[i]));
    console.write(" Scarto= ");
    console.write(formatFloat(scelta.scarti[i]));
  }
  if (registro != nullptr) registraProblema(*registro, scelta);
  waitKey(console);
}
