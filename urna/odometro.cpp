// The odometer behind choice 2 beyond 900 samples: many samples at a time, with the
// per-sample arithmetic of funz and of the variance loop, in loops the compiler vectorizes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "campioni.hpp"

namespace campioni {

template <class Stretto>
Bernoulli<Stretto>::Bernoulli(const float* pop, int N, int n) : pop_(pop), N_(N), n_(n), dn_(n) {
  // Enough samples per batch for the loops over them to run long, and at least one
  // shared position.
  coda_ = 1;
  L_ = N;
  while (L_ < 64 && coda_ < n - 1) {
    ++coda_;
    L_ *= N;
  }
  pre_ = n - coda_;
  lotti_ = 1;
  for (int i = 0; i < pre_; ++i) lotti_ *= N;
  r_.assign(pre_, 0);
  P_.resize(pre_);
  const Stretto stretto;
  for (int j = 0; j < pre_; ++j) {
    P_[j] = stretto(double{pop[0]} + double{j > 0 ? P_[j - 1] : 0.0f});
  }
  cifre_.resize(static_cast<size_t>(coda_) * L_);
  for (int k = 0; k < L_; ++k) {
    int rest = k;
    for (int t = coda_ - 1; t >= 0; --t) {
      cifre_[static_cast<size_t>(t) * L_ + k] = rest % N;
      rest /= N;
    }
  }
  somme_.resize(L_);
  if (N < n) {
    cache_.resize((size_t{1} << kBitCache) * N);
    chiave_.resize(size_t{1} << kBitCache);
    pieno_.resize(size_t{1} << kBitCache);
  }
}

template <class Stretto>
void Bernoulli<Stretto>::avanza() {
  int p = pre_ - 1;
  while (p > 0 && r_[p] == N_ - 1) r_[p--] = 0;
  ++r_[p];
  const Stretto stretto;
  for (int j = p; j < pre_; ++j) {
    P_[j] = stretto(double{pop_[r_[j]]} + double{j > 0 ? P_[j - 1] : 0.0f});
  }
}

template <class Stretto>
size_t Bernoulli<Stretto>::prossimi(float* medie, float* var, size_t room) {
  size_t done = 0;
  while (lotti_ > 0 && room - done >= static_cast<size_t>(L_)) {
    lotto(medie + done, var == nullptr ? nullptr : var + done);
    done += static_cast<size_t>(L_);
    if (--lotti_ > 0) avanza();
  }
  return done;
}

template <class Stretto>
void Bernoulli<Stretto>::lotto(float* medie, float* var) {
  const Stretto stretto;
  const int N = N_;
  const int L = L_;
  const float* pop = pop_;

  // The running sums over the varying positions, one position after the other: the sums
  // of the first t varying positions are shared by N^(coda - t) samples.
  float* sum = somme_.data();
  sum[0] = P_[pre_ - 1];
  for (int t = 0, width = 1; t < coda_; ++t, width *= N) {
    // From `width` sums to width * N, in place, from the back.
    for (int a = width - 1; a >= 0; --a) {
      const double base = sum[a];
      float* out = sum + static_cast<ptrdiff_t>(a) * N;
      for (int c = N - 1; c >= 0; --c) out[c] = stretto(double{pop[c]} + base);
    }
  }
  float* m = medie;
  for (int k = 0; k < L; ++k) m[k] = stretto(double{sum[k]} / dn_);
  if (primo_) {
    m[0] = pop[0];  // the first sample's mean is the value itself, not a sum
    primo_ = false;
  }
  if (var == nullptr) return;

  float* v = var;
  std::fill(v, v + L, 0.0f);
  const int* cifre = cifre_.data();
  if (N < n_) {
    // Fewer population values than positions: the squared deviations of each value from a
    // mean are formed once per mean, and once per distinct mean while most means repeat.
    T_.resize(static_cast<size_t>(N) * L);
    double* T = T_.data();
    if (usaCache_) {
      for (int k = 0; k < L; ++k) {
        const auto bits = std::bit_cast<uint32_t>(m[k]);
        const size_t h = (bits * 0x9E3779B1u) >> (32 - kBitCache);
        double* row = cache_.data() + h * N;
        if (!pieno_[h] || chiave_[h] != bits) {
          ++mancati_;
          for (int i = 0; i < N; ++i) row[i] = std::pow(double{pop[i]} - double{m[k]}, 2.0) / dn_;
          chiave_[h] = bits;
          pieno_[h] = 1;
        }
        for (int i = 0; i < N; ++i) T[static_cast<size_t>(i) * L + k] = row[i];
      }
      cercati_ += L;
      if (cercati_ >= 8192 && mancati_ * 2 > cercati_) usaCache_ = false;
    } else {
      for (int i = 0; i < N; ++i) {
        double* t = T + static_cast<ptrdiff_t>(i) * L;
        const double x = pop[i];
        for (int k = 0; k < L; ++k) t[k] = std::pow(x - double{m[k]}, 2.0) / dn_;
      }
    }
    for (int s = 0; s < pre_; ++s) {
      const double* t = T + static_cast<ptrdiff_t>(r_[s]) * L;
      for (int k = 0; k < L; ++k) v[k] = stretto(t[k] + double{v[k]});
    }
    for (int t = 0; t < coda_; ++t) {
      const int* c = cifre + static_cast<ptrdiff_t>(t) * L;
      for (int k = 0; k < L; ++k)
        v[k] = stretto(T[static_cast<size_t>(c[k]) * L + k] + double{v[k]});
    }
  } else {
    for (int s = 0; s < pre_; ++s) {
      const double x = pop[r_[s]];
      for (int k = 0; k < L; ++k)
        v[k] = stretto(std::pow(x - double{m[k]}, 2.0) / dn_ + double{v[k]});
    }
    for (int t = 0; t < coda_; ++t) {
      const int* c = cifre + static_cast<ptrdiff_t>(t) * L;
      for (int k = 0; k < L; ++k) {
        v[k] = stretto(std::pow(double{pop[c[k]]} - double{m[k]}, 2.0) / dn_ + double{v[k]});
      }
    }
  }
}

template class Bernoulli<Diretto>;
template class Bernoulli<Controllato>;

}  // namespace campioni
