// The odometer behind choice 2 beyond 900 samples: many samples at a time, with the
// per-sample arithmetic of funz and of the variance loop, in loops the compiler vectorizes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "campioni.hpp"

namespace campioni {

namespace {

// The shared positions to their next values, and their running sums from the first change.
template <class Stretto>
void avanzaPrefisso(Odometro& o) {
  int p = o.pre - 1;
  while (p > 0 && o.r[p] == o.N - 1) o.r[p--] = 0;
  ++o.r[p];
  const Stretto stretto;
  for (int j = p; j < o.pre; ++j) {
    o.P[j] = stretto(double{o.pop[o.r[j]]} + double{j > 0 ? o.P[j - 1] : 0.0f});
  }
}

// One batch: o.L means, and the variances when `var` is not null.
template <class Stretto>
void lotto(Odometro& o, float* medie, float* var) {
  const Stretto stretto;
  const int N = o.N;
  const int L = o.L;
  const float* pop = o.pop;
  const double dn = o.dn;

  // The running sums over the varying positions, one position after the other: the sums
  // of the first t varying positions are shared by N^(coda - t) samples.
  float* sum = o.somme.data();
  sum[0] = o.P[o.pre - 1];
  for (int t = 0, width = 1; t < o.coda; ++t, width *= N) {
    // From `width` sums to width * N, in place, from the back.
    for (int a = width - 1; a >= 0; --a) {
      const double base = sum[a];
      float* out = sum + static_cast<ptrdiff_t>(a) * N;
      for (int c = N - 1; c >= 0; --c) out[c] = stretto(double{pop[c]} + base);
    }
  }
  float* m = medie;
  for (int k = 0; k < L; ++k) m[k] = stretto(double{sum[k]} / dn);
  if (o.primo) {
    m[0] = pop[0];  // the first sample's mean is the value itself, not a sum
    o.primo = false;
  }
  if (var == nullptr) return;

  float* v = var;
  std::fill(v, v + L, 0.0f);
  const int* cifre = o.cifre.data();
  if (N < o.n) {
    // Fewer population values than positions: the squared deviations of each value from a
    // mean are formed once per mean, and once per distinct mean while most means repeat.
    o.T.resize(static_cast<size_t>(N) * L);
    double* T = o.T.data();
    if (o.usaCache) {
      for (int k = 0; k < L; ++k) {
        const auto bits = std::bit_cast<uint32_t>(m[k]);
        const size_t h = (bits * 0x9E3779B1u) >> (32 - Odometro::kBitCache);
        double* row = o.cache.data() + h * N;
        if (!o.pieno[h] || o.chiave[h] != bits) {
          ++o.mancati;
          for (int i = 0; i < N; ++i) row[i] = std::pow(double{pop[i]} - double{m[k]}, 2.0) / dn;
          o.chiave[h] = bits;
          o.pieno[h] = 1;
        }
        for (int i = 0; i < N; ++i) T[static_cast<size_t>(i) * L + k] = row[i];
      }
      o.cercati += L;
      if (o.cercati >= 8192 && o.mancati * 2 > o.cercati) o.usaCache = false;
    } else {
      for (int i = 0; i < N; ++i) {
        double* t = T + static_cast<ptrdiff_t>(i) * L;
        const double x = pop[i];
        for (int k = 0; k < L; ++k) t[k] = std::pow(x - double{m[k]}, 2.0) / dn;
      }
    }
    for (int s = 0; s < o.pre; ++s) {
      const double* t = T + static_cast<ptrdiff_t>(o.r[s]) * L;
      for (int k = 0; k < L; ++k) v[k] = stretto(t[k] + double{v[k]});
    }
    for (int t = 0; t < o.coda; ++t) {
      const int* c = cifre + static_cast<ptrdiff_t>(t) * L;
      for (int k = 0; k < L; ++k) {
        v[k] = stretto(T[static_cast<size_t>(c[k]) * L + k] + double{v[k]});
      }
    }
  } else {
    for (int s = 0; s < o.pre; ++s) {
      const double x = pop[o.r[s]];
      for (int k = 0; k < L; ++k) {
        v[k] = stretto(std::pow(x - double{m[k]}, 2.0) / dn + double{v[k]});
      }
    }
    for (int t = 0; t < o.coda; ++t) {
      const int* c = cifre + static_cast<ptrdiff_t>(t) * L;
      for (int k = 0; k < L; ++k) {
        v[k] = stretto(std::pow(double{pop[c[k]]} - double{m[k]}, 2.0) / dn + double{v[k]});
      }
    }
  }
}

}  // namespace

template <class Stretto>
Odometro apriOdometro(const float* pop, int N, int n) {
  Odometro o;
  o.pop = pop;
  o.N = N;
  o.n = n;
  o.dn = n;
  // Enough samples per batch for the loops over them to run long, and at least one
  // shared position.
  o.coda = 1;
  o.L = N;
  while (o.L < 64 && o.coda < n - 1) {
    ++o.coda;
    o.L *= N;
  }
  o.pre = n - o.coda;
  o.lotti = 1;
  for (int i = 0; i < o.pre; ++i) o.lotti *= N;
  o.r.assign(o.pre, 0);
  o.P.resize(o.pre);
  const Stretto stretto;
  for (int j = 0; j < o.pre; ++j) {
    o.P[j] = stretto(double{pop[0]} + double{j > 0 ? o.P[j - 1] : 0.0f});
  }
  o.cifre.resize(static_cast<size_t>(o.coda) * o.L);
  for (int k = 0; k < o.L; ++k) {
    int rest = k;
    for (int t = o.coda - 1; t >= 0; --t) {
      o.cifre[static_cast<size_t>(t) * o.L + k] = rest % N;
      rest /= N;
    }
  }
  o.somme.resize(o.L);
  if (N < n) {
    o.cache.resize((size_t{1} << Odometro::kBitCache) * N);
    o.chiave.resize(size_t{1} << Odometro::kBitCache);
    o.pieno.resize(size_t{1} << Odometro::kBitCache);
  }
  return o;
}

template <class Stretto>
size_t prossimiBernoulli(Odometro& o, float* medie, float* var, size_t room) {
  size_t done = 0;
  while (o.lotti > 0 && room - done >= static_cast<size_t>(o.L)) {
    lotto<Stretto>(o, medie + done, var == nullptr ? nullptr : var + done);
    done += static_cast<size_t>(o.L);
    if (--o.lotti > 0) avanzaPrefisso<Stretto>(o);
  }
  return done;
}

template Odometro apriOdometro<Diretto>(const float*, int, int);
template Odometro apriOdometro<Controllato>(const float*, int, int);
template size_t prossimiBernoulli<Diretto>(Odometro&, float*, float*, size_t);
template size_t prossimiBernoulli<Controllato>(Odometro&, float*, float*, size_t);

}  // namespace campioni
