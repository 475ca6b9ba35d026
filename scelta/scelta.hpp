// The decision program: the data of a run and the steps of its menu.
// The whole program is runScelta; main only hands it the console.
#pragma once

#include <array>
#include <cstdint>

#include "common/console/console.hpp"
#include "common/results/results_sink.hpp"

// All data of one run of the program, alive from start to end. Only the leading numEve
// events and numAlt alternatives are ever read.
struct Scelta {
  std::array<std::array<float, 50>, 50> matrix{};  // matrix[e][a]: payoff of a under event e
  std::array<float, 50> eventi{};                  // probability of each event
  std::array<float, 50> medie{};                   // expected value of each alternative
  std::array<float, 50> scarti{};                  // standard deviation of each alternative
  int16_t numEve = 0;                              // number of events, 2 to 50
  int16_t numAlt = 0;                              // number of alternatives, 2 to 50
  float media = 0;   // running sum of one alternative's expected value
  float scarto = 0;  // running sum of one alternative's variance
  float n = 0;       // the maximum risk level of the last choice 2 or 3
  int16_t ins = 0;   // 0 no problem entered yet, 1 a problem entered
};

// Choice 2 judges large values best, choice 3 small ones.
enum class Problema { massimo, minimo };

// Better or equal: every scan for a best value replaces its best on an equal value, so that
// of equal values the later alternative wins. Floats compare exactly as doubles.
inline bool meglio(double nuovo, double migliore, Problema problema) {
  return problema == Problema::massimo ? nuovo >= migliore : nuovo <= migliore;
}

// The menu loop until the user leaves or the input ends (output that cannot be written
// ends it too); then the console is closed and the exit status returned. The results go to
// `results` beside the dialogue (none: no record).
int runScelta(Console& console, ResultsSink* results = nullptr);

// The results record beside the dialogue (registro.hpp); the steps are given none when no
// record is taken.
struct Registro;

// Choice 1: the counts, the probabilities and the payoffs, then the statistics and listing.
int16_t insEve(Console& console);
int16_t insAlt(Console& console);
void insval(Console& console, int16_t numEve, float* eventi);
void insval2(Console& console, int16_t numEve, int16_t numAlt, std::array<float, 50>* alter);
void inserisci(Console& console, Scelta& scelta, Registro* registro = nullptr);

// Expected values and standard deviations of every alternative, then their listing.
void statistiche(Scelta& scelta);
void elenco(Console& console, const Scelta& scelta, Registro* registro = nullptr);

// Choices 2 and 3: the risk level and the three criteria; indices count from 0, and
// secondoCriterio gives -1 when no alternative is admissible.
float livello(Console& console);
int16_t primoCriterio(const float* medie, int16_t numAlt, Problema problema);
int16_t secondoCriterio(const float* medie, const float* scarti, int16_t numAlt, float n,
                        Problema problema);
int16_t terzoCriterio(const std::array<float, 50>* matrix, int16_t numEve, int16_t numAlt,
                      Problema problema);
// The three alternatives the results screen named, from 0; secondo is -1 for none.
struct Scelte {
  int16_t primo, secondo, terzo;
};
// The record, when given, is written before the last key wait, while the results are shown.
Scelte criteri(Console& console, Scelta& scelta, Problema problema, Registro* registro = nullptr);
