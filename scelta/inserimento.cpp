// Choice 1 of the decision program: the number of events, their probabilities, the
// number of alternatives and every payoff, event by event.
#include <cmath>
#include <cstdint>

#include "common/text/entry.hpp"
#include "common/text/format.hpp"
#include "scelta/scelta.hpp"

int16_t insEve(Console& console) {
  return askBounded(console, "\n\n\tInserisci il numero degli eventi", "\n\tNB: 2<N<50 ",
                    "\n\tN: ", 2, 50);
}

int16_t insAlt(Console& console) {
  return askBounded(console, "\n\n\tInserisci quante alternative stai studiando", "\n\tNB: 2<N<50 ",
                    "\n\tN: ", 2, 50);
}

namespace {

// The running sum is kept in whole units of 10^-7, as the decimal sum of the words typed:
// a well-formed word has at most seven digits after the point, so the sum is exact and ten
// times 0.1 makes exactly 1, as it does on paper.
constexpr int64_t kUno = 10000000;

// A word's value in units of 10^-7, rounded to the nearest (halves away from zero). For a
// well-formed word this is its decimal value exactly: the double's error is far below half
// a unit. The caller has already checked that the value lies within 0 and 1.
int64_t inUnita(double valore) {
  return std::llround(valore * 1e7);
}

// The exact sum rounded once to single precision: the quotient of two exact doubles, then
// narrowed. A double carries more than twice a float's digits, so the double rounding gives
// the float nearest the exact sum.
float sommaMostrata(int64_t somma) {
  return narrow(static_cast<double>(somma) / static_cast<double>(kUno));
}

}  // namespace

void insval(Console& console, int16_t numEve, float* eventi) {
  int64_t somma = 0;
  console.clearScreen();
  for (int16_t i = 0; i < numEve; ++i) {
    for (;;) {
      console.write("\n\n\tInserisci la probabilità degli eventi");
      console.write("\n\nSomma delle probabilità = ");
      console.write(formatFloat(sommaMostrata(somma)));
      console.write("\n\tp(");
      console.write(formatInt(i + 1));
      console.write("): ");
      const Token input = nextToken(console);
      const int16_t controllo = ctrl(input);
      const double valore = valueOf(input);
      const float dato = narrow(valore);
      bool accettato = false;
      if (dato < 0 || dato > 1) {
        console.write("\nNon puoi inserire una probabilità minore di 0 o maggiore di 1");
        console.write("\nReinserici il valore");
        waitKey(console);
      } else {
        // A refused word leaves the sum as it was: it is only taken on acceptance.
        const int64_t conDato = somma + inUnita(valore);
        if (conDato > kUno) {
          console.write("\nLa somma delle probabilità è maggiore di 1");
          console.write("\nReinserisci il valore");
          waitKey(console);
        } else if (i == numEve - 1 && conDato != kUno) {
          console.write("\nLa somma delle probabilità deve essere uguale a 1 ");
          console.write("\nReinserisci l'ultima probabilità!!!");
          waitKey(console);
        } else if (controllo == 0) {
          somma = conDato;
          accettato = true;
        }
      }
      console.clearScreen();
      if (accettato) {
        eventi[i] = dato;
        break;
      }
    }
  }
}

void insval2(Console& console, int16_t numEve, int16_t numAlt, std::array<float, 50>* alter) {
  console.clearScreen();
  for (int16_t i = 0; i < numEve; ++i) {
    for (int16_t j = 0; j < numAlt; ++j) {
      for (;;) {
        console.write("\n\n\tInserisci il valore\n");
        console.write("Evento ");
        console.write(formatInt(i + 1));
        console.write(" : Alternativa ");
        console.write(formatInt(j + 1));
        console.write(" = ");
        const Token input = nextToken(console);
        const int16_t controllo = ctrl(input);
        const float dato = narrow(valueOf(input));
        console.clearScreen();
        if (controllo == 0) {
          alter[i][j] = dato;
          break;
        }
      }
    }
  }
}

void inserisci(Console& console, Scelta& scelta, Registro* registro) {
  scelta.numEve = insEve(console);
  insval(console, scelta.numEve, scelta.eventi.data());
  scelta.numAlt = insAlt(console);
  insval2(console, scelta.numEve, scelta.numAlt, scelta.matrix.data());
  statistiche(scelta);
  elenco(console, scelta, registro);
}
