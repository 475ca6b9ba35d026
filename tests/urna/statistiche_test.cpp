// The weighted statistics of a table: exact sums rounded once, so that no machine's widest
// floating type can change them, on cases where a sum of 64 significant bits goes wrong.
#include "urna/statistiche.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/case_names.hpp"

namespace {

struct PesataCase {
  const char* name;
  Tabella rows;
  int64_t S;
  float centro;  // for the deviation
  float media;
  float scarto;
  friend void PrintTo(const PesataCase& c, std::ostream* os) { *os << c.name; }
};

class Pesate : public testing::TestWithParam<PesataCase> {};

TEST_P(Pesate, AreTheExactValuesRoundedOnce) {
  const PesataCase& c = GetParam();
  const auto num = static_cast<int32_t>(c.rows.size());
  EXPECT_EQ(campioni::mediaPesata(c.rows, num, c.S), c.media);
  EXPECT_EQ(campioni::scartoPesato(c.rows, num, c.S, c.centro), c.scarto);
}

const float kTwo24 = std::ldexp(1.0f, -24);
const float kTwo23 = std::ldexp(1.0f, -23);

INSTANTIATE_TEST_SUITE_P(
    Tables, Pesate,
    testing::Values(
        // The mean is 1 + 2^-24 + 2^-72, just above a tie: it rounds up. Summed in 64 (or
        // 53) significant bits the 2^-70 is lost, the tie goes to even, and the mean is 1.
        PesataCase{"MeanJustAboveATie",
                   {{std::ldexp(1.0f, -70), 1}, {std::ldexp(1.0f, -22), 1}, {2, 2}},
                   4,
                   0,
                   1 + kTwo23,
                   2},  // 2 + 2^-46 + 2^-142
        // The mean square is 0.5 + 2^-12 + 2^-25 + 2^-81: half a unit and a trace above
        // 0.5 + 2^-12; in 64 bits the trace is lost and the tie goes down.
        PesataCase{"DeviationJustAboveATie",
                   {{std::ldexp(1.0f, -40), 1}, {1 + std::ldexp(1.0f, -12), 1}},
                   2,
                   0,
                   0.5f + std::ldexp(1.0f, -13),  // and 2^-41
                   0.5f + std::ldexp(1.0f, -12) + kTwo24},
        PesataCase{"NegativeValuesAndCentre", {{-1.5f, 3}, {2, 1}}, 4, -0.625f, -0.625f, 2.296875f},
        PesataCase{"CancellingToZero", {{-2, 1}, {2, 1}}, 2, 0, 0, 4},
        PesataCase{"Subnormals",
                   {{std::ldexp(1.0f, -149), 3}, {std::ldexp(1.0f, -148), 1}},
                   4,
                   0,
                   std::ldexp(1.0f, -149),  // 5/4 of the smallest unit rounds to it
                   0},
        PesataCase{"DeviationBeyondTheFloatRange", {{-3e38f, 1}, {3e38f, 1}}, 2, 0, 0, HUGE_VALF}),
    CaseName());

}  // namespace
