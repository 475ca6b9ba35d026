// The frequency tables of the sampling program: a table's rows, and the step-by-step MF and
// ordinaMat that build one from a list and sort it by value.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A row of a table: a value and its frequency. A table holds distinct values.
using Riga = std::array<float, 2>;
using Tabella = std::vector<Riga>;

// MF: the "Matrice delle Frequenze", the (value, frequency) table of a list, rows in order of
// first occurrence; num receives the row count.
void MF(int32_t comb, Tabella& matrix, const float* medie, int32_t& num);
// Sorts the first m rows of a table by value.
void ordinaMat(Tabella& pop, int32_t m);

namespace campioni {

// The order of the rows by value, as every way a table is made sorts them.
inline bool minoreValore(const Riga& a, const Riga& b) {
  return a[0] < b[0];
}

}  // namespace campioni
