// How many samples each sampling gives, exact up to the largest count the tables can take,
// and the size up to which the per-sample lists are kept as they are.
#pragma once

#include <cstdint>

namespace campioni {

// A float holds every whole number up to 2^24 exactly, so this is the largest count whose
// frequencies a table can store.
inline constexpr int64_t kLimite = 16777216;
// Up to here the lists and the statistics follow the step-by-step rounding literally.
inline constexpr int64_t kPiccolo = 900;

// N^n and C(N, n), exact; any count above kLimite comes back as kLimite + 1.
int64_t contaBernoulli(int N, int n);
int64_t contaBlocco(int N, int n);

}  // namespace campioni
