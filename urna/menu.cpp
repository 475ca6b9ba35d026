// The menu of the sampling program: judges the choice and refuses the steps whose data
// are missing. It writes the menu afresh after every choice.
#include "common/program/exit_status.hpp"
#include "common/text/entry.hpp"
#include "urna/urna.hpp"
#include "urna/uso.hpp"

namespace {

void writeMenu(Console& console) {
  console.clearScreen();
  console.write("\n\n\tCAMPIONAMENTO BERNOULLIANO\n\n\tPROGRAMMA DI PERASSI & BERTOCCI");
  console.write("\n\n\n\n\t1.inserisci i valori");
  console.write("\n\t2.Campionamento bernulliano");
  console.write("\n\t3.Campionamento in blocco");
  console.write("\n\t4.visualizza il grafico");
  console.write("\n\t5.esci");
  console.write("\n\tscelta: ");
}

// Choices 2 and 3 with no population yet. The two key waits are intended, not one written
// twice: the refusal ends as both sampling choices end after their last table, with two key
// presses before the menu comes back. Choice 4's refusal waits for one.
void refuseNoValues(Console& console) {
  console.write("\n\n\tDEVI PRIMA INSERIRE I VALORI !!!");
  waitKey(console);
  waitKey(console);
}

// Runs the menu until choice 5.
void menuLoop(DrawingConsole& console, Urna& urna, const ScreenOpener& openScreen,
              ResultsSink* results) {
  for (;;) {
    writeMenu(console);
    const std::optional<int16_t> choice = wholeWithin(nextToken(console), 1, 5);
    if (!choice) continue;
    const int16_t menu = *choice;
    switch (menu) {
      case 1:
        inserisci(console, urna, results);
        break;
      case 2:
        console.write("\n\tCampionamento bernulliano");
        if (urna.ins < 1) {
          refuseNoValues(console);
        } else {
          bernoulli(console, urna, results);
        }
        break;
      case 3:
        console.write("\n\tCampionamento in blocco");
        if (urna.ins < 1) {
          refuseNoValues(console);
        } else {
          blocco(console, urna, results);
        }
        break;
      case 4:
        if (urna.ins < 2) {
          console.write("\n\n\tDEVI PRIMA CALCOLARE LE FREQUENZE !!!");
          waitKey(console);
        } else {
          grafico(console, urna, openScreen);
        }
        break;
      default:
        console.clearScreen();
        console.write("\n\n\n\n\n\t\tARRIVEDERCI E GRAZIE !!!");
        waitKey(console);
        return;
    }
  }
}

}  // namespace

int runUrna(DrawingConsole& console, const ScreenOpener& openScreen, ResultsSink* results) {
  Urna urna;
  return runMenu(console, kUsoUrna.name, [&] { menuLoop(console, urna, openScreen, results); });
}
