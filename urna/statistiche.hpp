// The statistics of the sampling program: means and variances of a list with its running
// sum narrowed at every addition, and the weighted ones of a frequency table, exact.
#pragma once

#include <cmath>
#include <cstdint>

#include "urna/urna.hpp"

namespace campioni {

// One value's term of a sample's variance: its squared deviation from the sample's mean,
// divided by the sample size, all in double. Every enumeration path adds these terms into a
// float narrowed after each addition, and their tables agree to the bit only because each
// term is formed exactly this way: the power function as the original program took it (not
// a product, which some libraries round differently), and the division before the addition.
inline double termineVarianza(double valore, double media, double n) {
  return std::pow(valore - media, 2.0) / n;
}

// The mean of `count` values: summed in order, the sum narrowed after every addition, then
// divided by the count and narrowed.
float mediaStretta(const float* v, int32_t count);
// The mean square deviation from `centro`: each square, taken with the power function, added
// in order with the sum narrowed after every addition, then divided by the count.
float scartoStretto(const float* v, int32_t count, float centro);

// Over the first `num` rows of a table whose frequencies add up to S: the mean of the values
// weighted by their frequencies, and the mean square deviation from `centro`. Both are the
// exact sums divided by S and rounded once to the nearest float, so they are the same on
// every machine, whatever its widest floating type.
float mediaPesata(const Tabella& rows, int32_t num, int64_t S);
float scartoPesato(const Tabella& rows, int32_t num, int64_t S, float centro);

}  // namespace campioni
