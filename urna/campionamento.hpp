// The computation of choices 2 and 3 without their output, as the benchmarks and the
// tests drive it: the count, the statistics and the frequency tables.
#pragma once

#include <cstdint>
#include <vector>

#include "common/console/console.hpp"
#include "common/text/entry.hpp"
#include "urna/statistiche.hpp"
#include "urna/urna.hpp"

namespace campioni {

// The first `quanti` samples one by one, as choices 2 and 3 list up to 900 of them: the
// first sample, then each step of funz or funzB; with repetition each sample's variance
// summed term by term. `fn(vet, media, varianza)` sees each (varianza 0 without
// repetition); vet and media are left at the last sample.
template <class Fn>
void perCampioni(const float* pop, int16_t N, int16_t n, bool conRipetizione, int32_t quanti,
                 std::vector<float>& vet, float& media, Fn&& fn) {
  if (conRipetizione) {
    vet.assign(n, pop[0]);
    media = pop[0];
  } else {
    vet.assign(pop, pop + n);
    media = mediaStretta(vet.data(), n);
  }
  for (int32_t i = 0; i < quanti; ++i) {
    if (i > 0) (conRipetizione ? funz : funzB)(vet.data(), pop, n, media, N);
    float varianza = 0;
    if (conRipetizione) {
      for (int16_t s = 0; s < n; ++s) {
        varianza = narrow(termineVarianza(vet[s], media, n) + double{varianza});
      }
    }
    fn(vet.data(), media, varianza);
  }
}

// Every sample with replacement (choice 2: means and variances) or without (choice 3:
// means): sets comb, the statistics and the tables. False when the count is above kLimite
// (nothing is changed then). Long work shows its progress on the console.
bool calcola(Console& console, Urna& urna, bool conRipetizione);

}  // namespace campioni
