// The decision table in full: beside the program's three criteria, the optimist's, the least
// maximum regret, Laplace's, Hurwicz's for every coefficient, the value of perfect information,
// the coefficient of variation, the risk criterion over every level and, for two events, the
// best expected value over the first event's probability. All in double precision from the
// floats the program stored; of two equal values the later alternative wins, as in the
// program's own scans.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scelta/scelta.hpp"

// One criterion's verdict. A criterion is not defined when a value it compares is not a
// number, or when its best value is infinite and shared, so that no winner can be told.
struct Verdetto {
  bool definito = false;
  int16_t alternativa = -1;  // from 0, when defined
  double valore = 0;         // the winner's value under the criterion
};

// The best of the values, for a problem of maximum (largest) or of minimum (smallest).
Verdetto migliore(const std::vector<double>& valori, Problema problema);

// A stretch of a parameter over which one alternative wins.
struct Intervallo {
  double da = 0, a = 0;
  bool daIncluso = true, aIncluso = true;
  int16_t alternativa = -1;          // from 0; -1 for none (the risk criterion only)
  double valoreDa = 0, valoreA = 0;  // the winner's value at the two ends
};

// The winner over t in [0, 1] of the lines t * u[i] + (1 - t) * v[i], with the points where it
// changes found from the lines' crossings; none when a coefficient is not finite.
std::optional<std::vector<Intervallo>> vincitoriRette(const std::vector<double>& u,
                                                      const std::vector<double>& v,
                                                      Problema problema);

// The largest level at which the program's second criterion admits the alternative: 0 when
// none does, infinity when every level does.
float sogliaRischio(float media, float scarto);
// The program's second criterion over every level above 0: intervals open on the left and
// closed on the right (the last one open, up to infinity).
std::vector<Intervallo> intervalliRischio(const Scelta& scelta, Problema problema);

// The whole table of one problem judged as a maximum or as a minimum.
struct Tavola {
  std::vector<double> peggiori;                // each alternative's worst payoff
  std::vector<double> migliori;                // and its best
  std::vector<double> laplace;                 // the plain mean of its payoffs
  std::vector<double> attesi;                  // its expected value in double precision
  std::vector<std::vector<double>> rimpianti;  // [event][alternative]
  std::vector<double> rimpiantiMassimi;
  Verdetto ottimista, rimpianto, perLaplace;
  double conInformazione = 0;  // expected value with perfect information
  double evpi = 0;             // its gain over the best expected value
  bool informazioneDefinita = false;
  std::optional<std::vector<Intervallo>> hurwicz;      // over alpha
  std::optional<std::vector<Intervallo>> sensibilita;  // over p of event 1; two events only
  std::vector<Intervallo> rischio;                     // over the risk level
};

Tavola tavola(const Scelta& scelta, Problema problema);

// The deviation over the absolute expected value; none when the expected value is 0 or
// either is not finite.
std::optional<double> coefficienteVariazione(float media, float scarto);
