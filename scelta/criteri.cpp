// Choices 2 and 3 of the decision program: the maximum risk level and the alternative
// named by each of the three criteria, for a problem of maximum or of minimum.
#include "common/text/entry.hpp"
#include "common/text/format.hpp"
#include "scelta/registro.hpp"
#include "scelta/scelta.hpp"

namespace {

// The worst payoff of one alternative: the smallest in a problem of maximum, the largest
// in a problem of minimum.
float peggiore(const std::array<float, 50>* matrix, int16_t numEve, int16_t i, Problema problema) {
  float peggio = matrix[0][i];
  for (int16_t j = 1; j < numEve; ++j) {
    const float dato = matrix[j][i];
    if (problema == Problema::massimo ? dato <= peggio : dato >= peggio) peggio = dato;
  }
  return peggio;
}

}  // namespace

int16_t primoCriterio(const float* medie, int16_t numAlt, Problema problema) {
  float migliore = medie[0];
  int16_t salva = 0;
  for (int16_t i = 1; i < numAlt; ++i) {
    if (meglio(medie[i], migliore, problema)) {
      migliore = medie[i];
      salva = i;
    }
  }
  return salva;
}

// The level divides the expected value: a larger level gives a tighter bound. The
// quotient is compared at full precision, never rounded to a float first.
int16_t secondoCriterio(const float* medie, const float* scarti, int16_t numAlt, float n,
                        Problema problema) {
  int16_t salva2 = -1;
  for (int16_t i = 0; i < numAlt; ++i) {
    if (double{medie[i]} / double{n} >= double{scarti[i]}) {
      if (salva2 == -1 || meglio(medie[i], medie[salva2], problema)) salva2 = i;
    }
  }
  return salva2;
}

// The scan starts from the first alternative's own worst case rather than from a fixed
// bound, so that payoffs of any size are judged: with a bound such as -999999, a problem
// whose every worst case lay beyond it would always name alternative 1.
int16_t terzoCriterio(const std::array<float, 50>* matrix, int16_t numEve, int16_t numAlt,
                      Problema problema) {
  float migliore = peggiore(matrix, numEve, 0, problema);
  int16_t salva3 = 0;
  for (int16_t i = 1; i < numAlt; ++i) {
    const float peggio = peggiore(matrix, numEve, i, problema);
    if (meglio(peggio, migliore, problema)) {
      migliore = peggio;
      salva3 = i;
    }
  }
  return salva3;
}

// Asked below the menu without clearing, so refusals pile up until a level above 0 comes.
float livello(Console& console) {
  for (;;) {
    console.write("\n\tInserisci il livello massimo di rischio ");
    const Token input = nextToken(console);
    int16_t controllo = ctrl(input);
    if (controllo == 1) console.write("\n\tInserito valore non supportato\n");
    const double valore = valueOf(input);
    if (!(valore > 0)) {
      controllo = 1;
      console.write("\nIl livello deve essere maggiore di 0");
      waitKey(console);
    }
    if (controllo == 0) return narrow(valore);
  }
}

Scelte criteri(Console& console, Scelta& scelta, Problema problema, Registro* registro) {
  const int16_t salva = primoCriterio(scelta.medie.data(), scelta.numAlt, problema);
  scelta.n = livello(console);
  console.clearScreen();
  const int16_t salva2 =
      secondoCriterio(scelta.medie.data(), scelta.scarti.data(), scelta.numAlt, scelta.n, problema);
  const int16_t salva3 =
      terzoCriterio(scelta.matrix.data(), scelta.numEve, scelta.numAlt, problema);

  console.write(problema == Problema::massimo ? "\n\n\tProblema di massimo"
                                              : "\n\n\tProblema di minimo");
  console.write("\n\nPer il primo criterio di scelta : Alternativa ");
  console.write(formatInt(salva + 1));
  if (salva2 == -1) {
    console.write("\n\nPer il secondo criterio di scelta non si può dire niente");
  } else {
    console.write("\n\nPer il secondo criterio di scelta : Alternativa ");
    console.write(formatInt(salva2 + 1));
  }
  console.write("\n\nPer il terzo criterio di scelta : Alternativa ");
  console.write(formatInt(salva3 + 1));
  const Scelte scelte{salva, salva2, salva3};
  if (registro != nullptr) registraCriteri(*registro, scelta, problema, scelte);
  waitKey(console);
  return scelte;
}
