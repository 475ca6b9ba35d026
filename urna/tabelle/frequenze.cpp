// The frequency tables of the sampling program, step by step: MF's (value, frequency) rows of
// a list, ordinaMat's sort of them by value.
#include "urna/tabelle/frequenze.hpp"

#include <algorithm>
#include <cstddef>

#include "urna/tabelle/chiavi.hpp"

using campioni::chiave;
using campioni::hashDi;
using campioni::minoreValore;

void MF(int32_t comb, Tabella& matrix, const float* medie, int32_t& num) {
  matrix.clear();
  num = 0;
  if (comb <= 0) return;
  // The rows found so far, by value: slot holds row index + 1, 0 when empty.
  int bits = 4;
  while ((int64_t{1} << bits) < 2 * int64_t{comb}) ++bits;
  std::vector<int32_t> slot(size_t{1} << bits, 0);
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  std::vector<uint32_t> cont;
  for (int32_t i = 0; i < comb; ++i) {
    const uint32_t key = chiave(medie[i]);
    uint32_t h = hashDi(key, 32 - bits);
    for (;;) {
      const int32_t row = slot[h];
      if (row == 0) {
        matrix.push_back({medie[i], 0.0f});  // the value as it first occurs
        cont.push_back(1);
        slot[h] = static_cast<int32_t>(matrix.size());
        break;
      }
      if (chiave(matrix[row - 1][0]) == key) {
        ++cont[row - 1];
        break;
      }
      h = (h + 1) & mask;
    }
  }
  for (size_t r = 0; r < matrix.size(); ++r) matrix[r][1] = static_cast<float>(cont[r]);
  num = static_cast<int32_t>(matrix.size());
}

void ordinaMat(Tabella& pop, int32_t m) {
  const auto rows = std::min<size_t>(pop.size(), static_cast<size_t>(std::max(m, 0)));
  // A table holds distinct values, so any sort gives the same order; stable keeps rows
  // of equal value (never produced by MF) where they were.
  std::stable_sort(pop.begin(), pop.begin() + static_cast<ptrdiff_t>(rows), minoreValore);
}
