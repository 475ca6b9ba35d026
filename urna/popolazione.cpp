// Choice 1 of the sampling program: N distinct values and the sample size, then the
// sorted population with its mean and variance.
#include <cmath>

#include "common/text/entry.hpp"
#include "common/text/format.hpp"
#include "urna/registro.hpp"
#include "urna/statistiche.hpp"
#include "urna/urna.hpp"

// Reads a population and a sample size from the console into the shared Urna, then sorts,
// measures, prints and optionally records them. The population size comes first because it bounds
// both the loop over values and the sample size. Sorting precedes the mean, whose float sum is
// narrowed at each addition and so depends on order, and the mean precedes the variance, which is
// taken around it.
int16_t insM(Console& console) {
  return askBounded(console, "\n\n\tInserisci N (il numero di dati nella popolazione)",
                    "\n\tNB: 3<N<500 ", "\n\tN: ", 3, 500);
}

int16_t insN(Console& console, int16_t m) {
  const std::string note = "\n\tNB: 2<n<" + formatInt(m);
  return askBounded(console, "\n\n\tInserisci n (la dimensione dei campioni)", note, "\n\tn: ", 2,
                    m);
}

// Compares only the first gamma entries, those already accepted, so the first value (gamma 0)
// cannot be a duplicate. Equality is exact, with 0 and -0 equal.
int16_t ctrlINS(int16_t gamma, const float* pop2, float dato) {
  int16_t k = 0;
  for (int16_t i = gamma; i-- > 0;) {
    if (dato == pop2[i]) k = 1;
  }
  return k;
}

float insval(Console& console, int16_t gamma, const float* pop) {
  console.clearScreen();
  console.write("\n\n\tInserisci n (il valore dei dati della popolazione)");
  console.write("\n\tNB: devono essere tutti valori diversi ");
  for (;;) {
    console.write("\n\tn");
    console.write(formatInt(gamma + 1));
    console.write(": ");
    const Token input = nextToken(console);
    int16_t controllo = ctrl(input);
    // Narrowing comes before the duplicate test, so 0.1 and 0.10000000001, which become the same
    // float, count as equal.
    const float dato = narrow(valueOf(input));
    const int16_t jey = ctrlINS(gamma, pop, dato);
    if (jey == 1) {
      controllo = 1;
      console.write("   Dato già inserito!");
    }
    if (controllo == 0) return dato;
  }
}

void ordina(float* pop2, int16_t m) {
  // The working copy holds 500 floats, so m must not exceed that.
  float pop[500];
  for (int16_t i = 0; i < m; ++i) pop[i] = pop2[i];
  for (int16_t j = 0; j < m; ++j) {
    // min always equals pop[j], as each smaller value found is swapped there: 3 1 2 becomes 1 3 2,
    // then 1 2 3.
    float min = pop[j];
    for (int16_t i = j + 1; i < m; ++i) {
      if (pop[i] < min) {
        min = pop[i];
        const float save = pop[j];
        pop[j] = pop[i];
        pop[i] = save;
      }
    }
  }
  for (int16_t i = 0; i < m; ++i) pop2[i] = pop[i];
}

void inserisci(Console& console, Urna& urna, ResultsSink* results) {
  urna.uM = 0;
  urna.vM = 0;
  urna.m = insM(console);
  for (int16_t gamma = 0; gamma < urna.m; ++gamma) {
    urna.pop[gamma] = insval(console, gamma, urna.pop.data());
  }
  urna.n = insN(console, urna.m);
  urna.ins = 1;
  console.clearScreen();
  ordina(urna.pop.data(), urna.m);
  urna.uM = campioni::mediaStretta(urna.pop.data(), urna.m);
  urna.vM = campioni::scartoStretto(urna.pop.data(), urna.m, urna.uM);
  console.write(testoPopolazione(urna));
  // A null results skips the record; the dialogue is the same.
  if (results != nullptr) campioni::registraPopolazione(*results, urna);
  waitKey(console);
}

std::string testoPopolazione(const Urna& urna) {
  std::string text = "\n\nLa tua popolazione è formata da ---> { ";
  for (int16_t i = 0; i < urna.m; ++i) {
    text += formatFloat(urna.pop[i]);
    text += i == urna.m - 1 ? " }" : " ; ";
  }
  text += "\n\nLa media è " + formatFloat(urna.uM);
  text += "\nLa varianza è " + formatFloat(urna.vM);
  return text;
}
