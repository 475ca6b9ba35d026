// The enumerations of samples beyond the step-by-step funz and funzB: the same per-sample
// means and variances, bit for bit, many samples at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/text/entry.hpp"

namespace campioni {

// Narrowing policies. Within 1e15 in magnitude (the prompts give less than 1e9) no sum,
// mean or square of population values can leave the float range, so the plain conversion
// is exactly narrow(); a population beyond that takes the checked conversion.
struct Diretto {
  float operator()(double x) const { return static_cast<float>(x); }
};
struct Controllato {
  float operator()(double x) const { return narrow(x); }
};
bool popolazioneContenuta(const float* pop, int N);

// The squared deviations of the population values from a batch's means, and the cache of
// those formed for recent means: the odometer's own workings.
struct Deviazioni;

// Samples with replacement in odometer order, a batch at a time: the samples of one batch
// share all positions but the last few, and run through every value of those.
struct Odometro {
  Odometro();
  Odometro(Odometro&&) noexcept;
  Odometro& operator=(Odometro&&) noexcept;
  ~Odometro();

  const float* pop = nullptr;
  int N = 0, n = 0;
  double dn = 0;
  int coda = 0;       // positions that vary within a batch
  int pre = 0;        // positions shared by a batch
  int L = 0;          // samples per batch, N^coda
  int64_t lotti = 0;  // batches still to give, N^pre at start
  bool primo = true;
  std::vector<int> r;        // ranks of the shared positions
  std::vector<float> P;      // their running sums, narrowed after each addition
  std::vector<int> cifre;    // the ranks of the varying positions, per sample of a batch
  std::vector<float> somme;  // running sums over the varying positions
  std::unique_ptr<Deviazioni> deviazioni;  // only with fewer population values than positions
};

// Samples without replacement in lexicographic order; the means equal those of funzB.
struct Combinazione {
  const float* pop = nullptr;
  int N = 0, n = 0;
  double dn = 0;
  bool finito = false;
  std::vector<int> r;    // ranks of all positions but the last
  std::vector<float> P;  // their running sums
};

// Either enumeration behind one call: with replacement it also gives the variances (when
// `var` is not null), without it has none to give. `prossimi` gives the means of as many next
// samples as fit `room` (with replacement whole batches of L, without whole runs of the last
// position, room >= N); 0 once all are given. The values equal those of funz and funzB and of
// the variance loop.
struct Enumerazione {
  bool conRipetizione = true;
  Odometro o;
  Combinazione c;
};

template <class Stretto>
Enumerazione apriEnumerazione(const float* pop, int N, int n, bool conRipetizione);
template <class Stretto>
size_t prossimi(Enumerazione& e, float* medie, float* var, size_t room);

}  // namespace campioni
