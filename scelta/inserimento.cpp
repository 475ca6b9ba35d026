// Choice 1 of the decision program: the number of events, their probabilities, the
// number of alternatives and every payoff, event by event.
#include "entry.hpp"
#include "format.hpp"
#include "scelta.hpp"

int16_t insEve(Console& console) {
  return askBounded(console, "\n\n\tInserisci il numero degli eventi", "\n\tNB: 2<N<50 ",
                    "\n\tN: ", 2, 50);
}

int16_t insAlt(Console& console) {
  return askBounded(console, "\n\n\tInserisci quante alternative stai studiando", "\n\tNB: 2<N<50 ",
                    "\n\tN: ", 2, 50);
}

// The sum is kept in single precision and compared with one exactly: the probabilities
// must add up to 1 as the program stores them, not merely on paper.
void insval(Console& console, int16_t numEve, float* eventi) {
  float somma = 0;
  const float uno = 1;
  console.clearScreen();
  for (int16_t i = 0; i < numEve; ++i) {
    for (;;) {
      console.write("\n\n\tInserisci la probabilità degli eventi");
      console.write("\n\nSomma delle probabilità = ");
      console.write(formatFloat(somma));
      console.write("\n\tp(");
      console.write(formatInt(i + 1));
      console.write("): ");
      const Token input = nextToken(console);
      const int16_t controllo = ctrl(input);
      const float dato = narrow(valueOf(input));
      bool accettato = false;
      if (dato < 0 || dato > 1) {
        console.write("\nNon puoi inserire una probabilità minore di 0 o maggiore di 1");
        console.write("\nReinserici il valore");
        waitKey(console);
      } else {
        somma = narrow(double{somma} + double{dato});
        if (somma > uno) {
          somma = narrow(double{somma} - double{dato});
          console.write("\nLa somma delle probabilità è maggiore di 1");
          console.write("\nReinserisci il valore");
          waitKey(console);
        } else if (i == numEve - 1 && somma != uno) {
          somma = narrow(double{somma} - double{dato});
          console.write("\nLa somma delle probabilità deve essere uguale a 1 ");
          console.write("\nReinserisci l'ultima probabilità!!!");
          waitKey(console);
        } else if (controllo != 0) {
          somma = narrow(double{somma} - double{dato});
        } else {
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

void inserisci(Console& console, Scelta& scelta) {
  scelta.numEve = insEve(console);
  insval(console, scelta.numEve, scelta.eventi.data());
  scelta.numAlt = insAlt(console);
  insval2(console, scelta.numEve, scelta.numAlt, scelta.matrix.data());
  statistiche(scelta);
  elenco(console, scelta);
}
