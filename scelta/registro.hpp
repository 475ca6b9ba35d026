// scelta's results record: the problem entered at choice 1 and, at each choice 2 or 3, the
// program's three criteria as the dialogue named them beside the whole decision table, as
// CSV files handed to a sink. Nothing of it reaches the console.
#pragma once

#include <vector>

#include "common/results/results_sink.hpp"
#include "scelta/scelta.hpp"

// One choice 2 or 3: the problem's kind, the level asked and the program's three answers.
struct Richiesta {
  Problema problema;
  float livello;
  Scelte scelte;
};

// Where the files go, and what the record keeps between choices: the choices 2 and 3 since
// the problem was entered.
struct Registro {
  ResultsSink* sink;
  std::vector<Richiesta> richieste;
};

// Choice 1 has its listing: eventi.csv and problema.csv; the files of the criteria, which
// judged the previous problem, are discarded.
void registraProblema(Registro& registro, const Scelta& scelta);
// A choice 2 or 3 has its answers.
void registraCriteri(Registro& registro, const Scelta& scelta, Problema problema,
                     const Scelte& scelte);
