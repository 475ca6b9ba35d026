// The statistics of the sampling program: means and variances of a list with its running
// sum narrowed at every addition, and the weighted ones of a frequency table, exact.
#pragma once

#include <cstdint>

#include "urna.hpp"

namespace campioni {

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
