// The sampling program's record beside its dialogue: the files of the population and of each
// sampling run, with the very floats the dialogue prints and the theory's values beside them.
#pragma once

#include <cstdint>

#include "common/results/results_sink.hpp"
#include "urna/urna.hpp"

namespace campioni {

// Samples listed whole up to this many, else only the first kCampioniInParte.
inline constexpr int32_t kCampioniElencati = 10000;
inline constexpr int32_t kCampioniInParte = 1000;

// Choice 1: popolazione.csv and statistiche-popolazione.csv; every file of an earlier
// population goes away.
void registraPopolazione(ResultsSink& results, const Urna& urna);
// Choices 2 and 3, once their tables are made: the statistics, the means' table (and with
// repetition the variances'), and the samples.
void registraCampionamento(ResultsSink& results, const Urna& urna, bool conRipetizione);

}  // namespace campioni
