// The frequency tables of the sampling program, step by step: MF's (value, frequency) rows of
// a list, ordinaMat's sort of them by value, and the printing of a table's rows.
#include "urna/frequenze.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/text/format.hpp"
#include "urna/chiavi.hpp"

static_assert(sizeof(std::array<float, 2>) == 2 * sizeof(float));

using campioni::canonico;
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
    const uint32_t key = canonico(medie[i]);
    uint32_t h = hashDi(key, 32 - bits);
    for (;;) {
      const int32_t row = slot[h];
      if (row == 0) {
        matrix.push_back({medie[i], 0.0f});  // the value as it first occurs
        cont.push_back(1);
        slot[h] = static_cast<int32_t>(matrix.size());
        break;
      }
      if (canonico(matrix[row - 1][0]) == key) {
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

namespace campioni {

void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num) {
  constexpr size_t kBlocco = 1 << 16;
  // Each row starts with the breaks and the label, copied as one piece of fixed size.
  char prefisso[16] = "\n\n\t";
  const size_t lunghezza = 3 + std::min<size_t>(std::strlen(etichetta), sizeof prefisso - 4);
  std::memcpy(prefisso + 3, etichetta, lunghezza - 3);
  // The longest row: the prefix, the row number, two floats and the words between.
  const size_t riga = sizeof prefisso + 10 + 2 + kFloatText + 5 + kFloatText;
  const std::string_view heading(titolo);
  // Written before it is read, so never cleared.
  const std::unique_ptr<char[]> buffer(new char[std::max(kBlocco, heading.size()) + riga]);
  char* out = std::copy(heading.begin(), heading.end(), buffer.get());
  for (int32_t i = 0; i < num; ++i) {
    std::memcpy(out, prefisso, sizeof prefisso);
    out = writeWhole(out + lunghezza, static_cast<uint64_t>(i) + 1);
    std::memcpy(out, "= ", 2);
    out = writeFloat(out + 2, rows[i][0]);
    std::memcpy(out, " F1= ", 5);
    const float f = rows[i][1];
    // A whole frequency below ten million is its digits in the float format too.
    out = f >= 1 && f < 1e7f && f == std::trunc(f) ? writeWhole(out + 5, static_cast<uint32_t>(f))
                                                   : writeFloat(out + 5, f);
    if (static_cast<size_t>(out - buffer.get()) >= kBlocco) {
      console.write(std::string_view(buffer.get(), static_cast<size_t>(out - buffer.get())));
      out = buffer.get();
    }
  }
  console.write(std::string_view(buffer.get(), static_cast<size_t>(out - buffer.get())));
}

}  // namespace campioni
