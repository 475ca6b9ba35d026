// The enumerations of samples: funz and funzB one sample at a time, and the batched forms
// behind choices 2 and 3 beyond 900 samples, in loops the compiler vectorizes.
#include "urna/enumeratori.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "urna/statistiche.hpp"
#include "urna/tabelle/chiavi.hpp"
#include "urna/urna.hpp"

namespace campioni {

namespace {

// The running sums of the values at ranks r[from] ... r[to - 1], each narrowed after its
// addition, on top of the sum of the positions before `from`.
template <class Stretto>
void sommeParziali(const float* pop, const int* r, float* P, int from, int to) {
  const Stretto stretto;
  for (int j = from; j < to; ++j) {
    P[j] = stretto(double{pop[r[j]]} + double{j > 0 ? P[j - 1] : 0.0f});
  }
}

}  // namespace

bool popolazioneContenuta(const float* pop, int N) {
  for (int i = 0; i < N; ++i) {
    if (!(std::fabs(pop[i]) <= 1e15f)) return false;
  }
  return true;
}

}  // namespace campioni

float assegnaVal(const float* vet, int16_t pos, const float* pop, int16_t N) {
  for (int16_t i = 0; i < N - 1; ++i) {
    if (vet[pos] == pop[i]) return pop[i + 1];
  }
  return vet[pos];  // the largest value has no successor; funz never asks for it
}

void funz(float* vet, const float* pop, int16_t n, float& media, int16_t N) {
  int16_t i = 0;
  int16_t avanti = 0;
  do {
    avanti = 0;
    const int p = n - 1 - i;
    if (vet[p] != pop[N - 1]) {
      vet[p] = assegnaVal(vet, static_cast<int16_t>(p), pop, N);
    } else {
      vet[p] = pop[0];
      avanti = 1;
      ++i;
    }
  } while (avanti == 1 && i < n);
  media = campioni::mediaStretta(vet, n);
}

void assegnaValB(float* vet, int16_t pos, const float* pop, int16_t N, int16_t fine) {
  int posP = 0;
  for (int16_t i = 0; i < N - 1; ++i) {
    if (vet[pos] == pop[i]) {
      vet[pos] = pop[i + 1];
      posP = i + 2;
      break;
    }
  }
  if (posP == 0) return;  // no successor: funzB never asks for it
  for (int j = 1; j <= fine && posP + j - 1 < N; ++j) vet[pos + j] = pop[posP + j - 1];
}

void funzB(float* vet, const float* pop, int16_t n, float& media, int16_t N) {
  int16_t i = 0;
  int16_t avanti = 0;
  do {
    avanti = 0;
    const int p = n - 1 - i;
    if (vet[p] != pop[N - 1 - i]) {
      assegnaValB(vet, static_cast<int16_t>(p), pop, N, i);
    } else {
      ++i;
      avanti = 1;
    }
  } while (avanti == 1 && i < n);
  media = campioni::mediaStretta(vet, n);
}

namespace campioni {

namespace {

template <class Stretto>
Combinazione apriCombinazione(const float* pop, int N, int n) {
  Combinazione c;
  c.pop = pop;
  c.N = N;
  c.n = n;
  c.dn = n;
  c.r.resize(n - 1);
  c.P.resize(n - 1);
  for (int j = 0; j < n - 1; ++j) c.r[j] = j;
  sommeParziali<Stretto>(pop, c.r.data(), c.P.data(), 0, n - 1);
  return c;
}

template <class Stretto>
size_t prossimiBlocco(Combinazione& c, float* medie, size_t room) {
  const Stretto stretto;
  const int q = c.n - 1;
  const int N = c.N;
  size_t done = 0;
  while (!c.finito) {
    // The last position runs over every value after the others.
    if (room - done < static_cast<size_t>(N - 1 - c.r[q - 1])) break;
    const double base = c.P[q - 1];
    for (int i = c.r[q - 1] + 1; i < N; ++i) {
      medie[done++] = stretto(double{stretto(double{c.pop[i]} + base)} / c.dn);
    }
    int p = q - 1;
    while (p >= 0 && c.r[p] == N - c.n + p) --p;
    if (p < 0) {
      c.finito = true;
      break;
    }
    ++c.r[p];
    for (int j = p + 1; j < q; ++j) c.r[j] = c.r[j - 1] + 1;
    sommeParziali<Stretto>(c.pop, c.r.data(), c.P.data(), p, q);
  }
  return done;
}

}  // namespace

// Fewer population values than positions: most means of a batch repeat, so the squared
// deviations of each value from a mean are kept by the bits of the mean in a small cache,
// given up once most lookups miss.
struct Deviazioni {
  static constexpr int kBitCache = 10;
  static constexpr size_t kRighe = size_t{1} << kBitCache;
  Deviazioni(int N, int L)
      : T(static_cast<size_t>(N) * L), cache(kRighe * N), chiave(kRighe), pieno(kRighe) {}

  std::vector<double> T;         // squared deviations of each population value from each mean
  std::vector<double> cache;     // rows of N deviations, by a hash of the mean's bits
  std::vector<uint32_t> chiave;  // the bits of each row's mean
  std::vector<uint8_t> pieno;    // whether the row holds one
  bool usaCache = true;
  int64_t cercati = 0, mancati = 0;  // lookups so far, and those that missed
};

Odometro::Odometro() = default;
Odometro::Odometro(Odometro&&) noexcept = default;
Odometro& Odometro::operator=(Odometro&&) noexcept = default;
Odometro::~Odometro() = default;

namespace {

// The shared positions to their next values, and their running sums from the first change.
template <class Stretto>
void avanzaPrefisso(Odometro& o) {
  int p = o.pre - 1;
  while (p > 0 && o.r[p] == o.N - 1) o.r[p--] = 0;
  ++o.r[p];
  sommeParziali<Stretto>(o.pop, o.r.data(), o.P.data(), p, o.pre);
}

// The means of one batch, o.L of them.
template <class Stretto>
void medieLotto(Odometro& o, float* medie) {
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
  for (int k = 0; k < L; ++k) medie[k] = stretto(double{sum[k]} / dn);
  if (o.primo) {
    medie[0] = pop[0];  // the first sample's mean is the value itself, not a sum
    o.primo = false;
  }
}

// The squared deviations of every population value from each of the L means `m`, into
// d.T, value after value: from the cache while it pays, else each formed anew.
void deviazioniLotto(Deviazioni& d, const float* pop, int N, const float* m, int L, double dn) {
  double* T = d.T.data();
  if (d.usaCache) {
    for (int k = 0; k < L; ++k) {
      const uint32_t bits = bitsOf(m[k]);
      const size_t h = hashDi(bits, 32 - Deviazioni::kBitCache);
      double* row = d.cache.data() + h * N;
      if (!d.pieno[h] || d.chiave[h] != bits) {
        ++d.mancati;
        for (int i = 0; i < N; ++i) row[i] = termineVarianza(pop[i], m[k], dn);
        d.chiave[h] = bits;
        d.pieno[h] = 1;
      }
      for (int i = 0; i < N; ++i) T[static_cast<size_t>(i) * L + k] = row[i];
    }
    d.cercati += L;
    if (d.cercati >= 8192 && d.mancati * 2 > d.cercati) d.usaCache = false;
  } else {
    for (int i = 0; i < N; ++i) {
      double* t = T + static_cast<ptrdiff_t>(i) * L;
      const double x = pop[i];
      for (int k = 0; k < L; ++k) t[k] = termineVarianza(x, m[k], dn);
    }
  }
}

// Adds each position's squared deviation to the batch's variances `v`, the shared positions
// first, taking them from the table T of deviazioniLotto.
template <class Stretto>
void sommaDeviazioni(const Odometro& o, const double* T, float* v) {
  const Stretto stretto;
  const int L = o.L;
  for (int s = 0; s < o.pre; ++s) {
    const double* t = T + static_cast<ptrdiff_t>(o.r[s]) * L;
    for (int k = 0; k < L; ++k) v[k] = stretto(t[k] + double{v[k]});
  }
  const int* cifre = o.cifre.data();
  for (int t = 0; t < o.coda; ++t) {
    const int* c = cifre + static_cast<ptrdiff_t>(t) * L;
    for (int k = 0; k < L; ++k) {
      v[k] = stretto(T[static_cast<size_t>(c[k]) * L + k] + double{v[k]});
    }
  }
}

// The same sums with each squared deviation formed where it is added: with as many
// population values as positions, or more, few means repeat.
template <class Stretto>
void sommaTermini(const Odometro& o, const float* m, float* v) {
  const Stretto stretto;
  const int L = o.L;
  const float* pop = o.pop;
  const double dn = o.dn;
  for (int s = 0; s < o.pre; ++s) {
    const double x = pop[o.r[s]];
    for (int k = 0; k < L; ++k) {
      v[k] = stretto(termineVarianza(x, m[k], dn) + double{v[k]});
    }
  }
  const int* cifre = o.cifre.data();
  for (int t = 0; t < o.coda; ++t) {
    const int* c = cifre + static_cast<ptrdiff_t>(t) * L;
    for (int k = 0; k < L; ++k) {
      v[k] = stretto(termineVarianza(pop[c[k]], m[k], dn) + double{v[k]});
    }
  }
}

// One batch: o.L means, and the variances when `var` is not null.
template <class Stretto>
void lotto(Odometro& o, float* medie, float* var) {
  medieLotto<Stretto>(o, medie);
  if (var == nullptr) return;
  std::fill(var, var + o.L, 0.0f);
  if (o.deviazioni) {
    // Fewer population values than positions: the deviations once per mean.
    deviazioniLotto(*o.deviazioni, o.pop, o.N, medie, o.L, o.dn);
    sommaDeviazioni<Stretto>(o, o.deviazioni->T.data(), var);
  } else {
    sommaTermini<Stretto>(o, medie, var);
  }
}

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
  sommeParziali<Stretto>(pop, o.r.data(), o.P.data(), 0, o.pre);
  o.cifre.resize(static_cast<size_t>(o.coda) * o.L);
  for (int k = 0; k < o.L; ++k) {
    int rest = k;
    for (int t = o.coda - 1; t >= 0; --t) {
      o.cifre[static_cast<size_t>(t) * o.L + k] = rest % N;
      rest /= N;
    }
  }
  o.somme.resize(o.L);
  if (N < n) o.deviazioni = std::make_unique<Deviazioni>(N, o.L);
  return o;
}

// Gives the means (and, when `var` is not null, the variances) of as many next batches as
// fit `room`; 0 once all are given (or when not even one batch of L values fits).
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

}  // namespace

template <class Stretto>
Enumerazione apriEnumerazione(const float* pop, int N, int n, bool conRipetizione) {
  Enumerazione e;
  e.conRipetizione = conRipetizione;
  if (conRipetizione) {
    e.o = apriOdometro<Stretto>(pop, N, n);
  } else {
    e.c = apriCombinazione<Stretto>(pop, N, n);
  }
  return e;
}

template <class Stretto>
size_t prossimi(Enumerazione& e, float* medie, float* var, size_t room) {
  return e.conRipetizione ? prossimiBernoulli<Stretto>(e.o, medie, var, room)
                          : prossimiBlocco<Stretto>(e.c, medie, room);
}

template Enumerazione apriEnumerazione<Diretto>(const float*, int, int, bool);
template Enumerazione apriEnumerazione<Controllato>(const float*, int, int, bool);
template size_t prossimi<Diretto>(Enumerazione&, float*, float*, size_t);
template size_t prossimi<Controllato>(Enumerazione&, float*, float*, size_t);

}  // namespace campioni
