// The exact sample counts: N^n and C(N, n), given up as soon as they pass the limit, so that
// no product ever leaves 64 bits.
#include "urna/numero_campioni.hpp"

#include <algorithm>

namespace campioni {

int64_t contaBernoulli(int N, int n) {
  int64_t count = 1;
  for (int i = 0; i < n; ++i) {
    count *= N;  // at most kLimite * 500 before the check
    if (count > kLimite) return kLimite + 1;
  }
  return count;
}

int64_t contaBlocco(int N, int n) {
  const int k = std::min(n, N - n);
  // C(N, j) grows with j up to N / 2, so once a partial count passes the limit the
  // whole one does too; each step is an exact division.
  int64_t count = 1;
  for (int j = 0; j < k; ++j) {
    count = count * (N - j) / (j + 1);
    if (count > kLimite) return kLimite + 1;
  }
  return count;
}

}  // namespace campioni
