// The menu of the decision program: judges the choice, refuses the criteria until a
// problem has been entered, and writes the menu afresh after every choice.
#include "common/program/exit_status.hpp"
#include "common/text/entry.hpp"
#include "scelta/registro.hpp"
#include "scelta/scelta.hpp"
#include "scelta/uso.hpp"

namespace {

void writeMenu(Console& console) {
  console.clearScreen();
  console.write("\n\n\tSCELTA OPERATIVA\n\n\tPROGRAMMA DI PERASSI & BERTOCCI");
  console.write("\n\n\n\n\t1.Inserisci gli eventi e le probabilità");
  console.write("\n\t2.Problema di massimo");
  console.write("\n\t3.Problema di minimo");
  console.write("\n\t4.esci");
  console.write("\n\tscelta: ");
}

// Runs the menu until choice 4.
void menuLoop(Console& console, Scelta& scelta, ResultsSink* results) {
  Registro registro{results, {}};
  Registro* const record = results ? &registro : nullptr;
  for (;;) {
    writeMenu(console);
    const std::optional<int16_t> choice = wholeWithin(nextToken(console), 1, 4);
    if (!choice) continue;
    const int16_t menu = *choice;
    switch (menu) {
      case 1:
        inserisci(console, scelta, record);
        scelta.ins = 1;
        break;
      case 2:
      case 3:
        if (scelta.ins < 1) {
          console.write("\nDevi prima inserire gli eventi e le alterantive");
          waitKey(console);
        } else {
          criteri(console, scelta, menu == 2 ? Problema::massimo : Problema::minimo, record);
        }
        break;
      default:
        console.write("\n\tGrazie e Arrivederci");
        waitKey(console);
        return;
    }
  }
}

}  // namespace

int runScelta(Console& console, ResultsSink* results) {
  Scelta scelta;
  return runMenu(console, kUsoScelta.name, [&] { menuLoop(console, scelta, results); });
}
