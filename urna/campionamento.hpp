// The computation of choices 2 and 3 without their output, as the benchmarks and the
// tests drive it: the count, the statistics and the frequency tables.
#pragma once

#include "console.hpp"
#include "urna.hpp"

namespace campioni {

// Every sample with replacement (choice 2: means and variances) or without (choice 3:
// means): sets comb, the statistics and the tables. False when the count is above kLimite
// (nothing is changed then). Long work shows its progress on the console.
bool calcola(Console& console, Urna& urna, bool conRipetizione);

}  // namespace campioni
