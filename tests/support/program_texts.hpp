// The texts of both programs that tests in many places look for, as the programs spell them:
// the menus and the farewells. Each comes after a clear screen, which every console writes
// its own way (the scripted console's marker, a terminal's esc::kClearScreen).
#pragma once

#include <string>

namespace texts {

inline const std::string kUrnaMenu =
    "\n\n\tCAMPIONAMENTO BERNOULLIANO\n\n\tPROGRAMMA DI PERASSI & BERTOCCI"
    "\n\n\n\n\t1.inserisci i valori\n\t2.Campionamento bernulliano\n\t3.Campionamento in blocco"
    "\n\t4.visualizza il grafico\n\t5.esci\n\tscelta: ";
inline const std::string kUrnaFarewell = "\n\n\n\n\n\t\tARRIVEDERCI E GRAZIE !!!";

inline const std::string kSceltaMenu =
    "\n\n\tSCELTA OPERATIVA\n\n\tPROGRAMMA DI PERASSI & BERTOCCI"
    "\n\n\n\n\t1.Inserisci gli eventi e le probabilità\n\t2.Problema di massimo"
    "\n\t3.Problema di minimo\n\t4.esci\n\tscelta: ";
inline const std::string kSceltaFarewell = "\n\tGrazie e Arrivederci";

}  // namespace texts
