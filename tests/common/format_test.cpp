// The float output format: notation by exponent, six places, half away from zero, carries.
#include "common/text/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/case_names.hpp"

namespace {

struct FormatCase {
  const char* name;
  float value;
  const char* expected;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class FloatFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(FloatFormat, Writes) {
  EXPECT_EQ(formatFloat(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FloatFormat,
    testing::Values(
        FormatCase{"Two", 2.0f, "2"}, FormatCase{"TwoAndHalf", 2.5f, "2.5"},
        FormatCase{"Third", 1.0f / 3.0f, "0.333333"},
        FormatCase{"TwoThirds", 2.0f / 3.0f, "0.666667"},
        FormatCase{"SmallPlain", 0.00012f, "0.00012"},
        FormatCase{"SmallExponent", 0.000015f, "1.5e-05"},
        FormatCase{"TwentyMillion", 2e7f, "2e+07"},
        FormatCase{"FloatOf123456", 123.456f, "123.456001"}, FormatCase{"Zero", 0.0f, "0"},
        FormatCase{"NegativeZero", -0.0f, "-0"}, FormatCase{"Negative", -1.5f, "-1.5"},
        FormatCase{"Million", 1234567.0f, "1234567"},
        FormatCase{"TenMillion", 12345678.0f, "1.234568e+07"},
        FormatCase{"EighthPlain", 0.125f, "0.125"},
        FormatCase{"ExponentTieAway", 10000005.0f, "1.000001e+07"},  // exact tie
        FormatCase{"PlainTieAway", 0.0078125f, "0.007813"},          // 2^-7 = 0.0078125 exactly
        FormatCase{"PlainTieAwayNegative", -0.0078125f, "-0.007813"},
        FormatCase{"ExponentRounds", 1.2345675e8f, "1.234568e+08"},
        FormatCase{"CarryRenormalises", 0.0001f, "1e-04"},  // the float lies just below 1e-4
        FormatCase{"NoCarryBelow", std::nextafter(0.0001f, 0.0f), "9.999999e-05"},
        FormatCase{"CarryInPlain", 0.9999999f, "1"},
        FormatCase{"BelowPlainRange", 0.00009f, "9e-05"},
        FormatCase{"LargeExponent", 3e38f, "3e+38"},
        FormatCase{"Denormal", std::numeric_limits<float>::denorm_min(), "1.401298e-45"},
        FormatCase{"Infinity", std::numeric_limits<float>::infinity(), "inf"},
        FormatCase{"MinusInfinity", -std::numeric_limits<float>::infinity(), "-inf"}),
    CaseName());

// The plain notation's fast path must agree with the exact expansion wherever the two could
// part: at each power of ten near the switch of notation, at halves of the last place, at
// the ends of the plain range, on both signs.
std::vector<float> boundaryValues() {
  std::vector<float> values = {0.0f,       0x1.a36e3p-14f, std::nextafter(1e7f, 0.0f),
                               1e7f,       0.0078125f,     0.5f,
                               0.0000005f, 0.0000015f,     0.9999995f,
                               9999998.5f, 1234567.5f,     8388607.5f,
                               16777215.0f};
  for (int p = -6; p <= 8; ++p) {
    const auto power = static_cast<float>(std::pow(10.0, p));
    values.insert(values.end(), {power, std::nextafter(power, 0.0f), std::nextafter(power, 1e9f)});
  }
  for (int k = 1; k <= 20; ++k) values.push_back(std::ldexp(1.0f, -k));
  // Halves of the sixth place: an odd multiple of 2^-7 is an odd number of half millionths.
  for (int j = 1; j <= 64; ++j) values.push_back(static_cast<float>((2.0 * j + 1) * 0.0078125));
  const size_t positive = values.size();
  for (size_t i = 0; i < positive; ++i) values.push_back(-values[i]);
  return values;
}

TEST(FloatFormat, FastPathAgreesWithTheExactExpansionAtBoundaries) {
  for (const float value : boundaryValues()) {
    char fast[kFloatText];
    char exact[kFloatText];
    const std::string got(fast, writeFloat(fast, value));
    const std::string expected(exact, writeFloatExact(exact, value));
    SCOPED_TRACE(expected);
    EXPECT_EQ(got, expected);
  }
}

TEST(IntFormat, PlainDecimal) {
  EXPECT_EQ(formatInt(0), "0");
  EXPECT_EQ(formatInt(-32768), "-32768");
  EXPECT_EQ(formatInt(500), "500");
  EXPECT_EQ(formatInt(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(formatInt(10), "10");
}

}  // namespace
