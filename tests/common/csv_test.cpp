// The record's CSV files: the number texts (the dialogue's floats, the shortest doubles, the
// quotients), and a file's rows, quoting and pieces as its sink receives them.
#include "common/results/csv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "common/text/decimal.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/memory_sink.hpp"

namespace {

// Checks the CSV layer from the number texts up to whole files. Doubles, floats and quotients are
// first compared with fixed texts, then doubles and quotients with random values, against a parser
// and a second way of dividing. The file tests write rows through CsvFile into a sink in memory
// and look at the calls, bytes and piece sizes it received. This helper turns the dialogue's
// decimal point into the comma the files use.
std::string comma(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

struct DoubleCase {
  const char* name;
  double value;
  const char* text;
  friend void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }
};

class CsvDouble : public testing::TestWithParam<DoubleCase> {};

TEST_P(CsvDouble, IsTheShortestTextWithACommaLaidOutByItsPower) {
  // The layout depends on the magnitude: 1e-5 and 1234567890123456 are written plainly, 9.5e-6 and
  // 1e16 with an exponent of at least two digits.
  EXPECT_EQ(csvDouble(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CsvDouble,
    testing::Values(DoubleCase{"Zero", 0.0, "0"}, DoubleCase{"NegativeZero", -0.0, "-0"},
                    DoubleCase{"Whole", 16.0, "16"}, DoubleCase{"Tenth", 0.1, "0,1"},
                    DoubleCase{"Third", 1.0 / 3, "0,3333333333333333"},
                    DoubleCase{"TwoThirds", 2.0 / 3, "0,6666666666666666"},
                    DoubleCase{"NeedsSeventeen", 0.41666666666666663, "0,41666666666666663"},
                    DoubleCase{"Negative", -2.5, "-2,5"},
                    DoubleCase{"SmallestPlain", 1e-5, "0,00001"},
                    DoubleCase{"BelowPlain", 9.5e-6, "9,5e-06"},
                    DoubleCase{"LargestPlain", 1234567890123456.0, "1234567890123456"},
                    DoubleCase{"AbovePlain", 1e16, "1e+16"},
                    DoubleCase{"RoundedUpToANewDigit", 9.999999999999999e22, "1e+23"},
                    DoubleCase{"Largest", std::numeric_limits<double>::max(),
                               "1,7976931348623157e+308"},
                    DoubleCase{"SmallestSubnormal", 5e-324, "5e-324"},
                    DoubleCase{"Infinity", std::numeric_limits<double>::infinity(), "inf"},
                    DoubleCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), "-inf"},
                    DoubleCase{"NotANumber", std::nan(""), "nan"}),
    CaseName());

TEST(CsvDoubleRoundTrip, EveryTextReadsBackToItsDouble) {
  // A fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937_64 random(27);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double value = 0;
    // Copying random bits into the double reaches all exponents and both signs, subnormals
    // included; memcpy does it without breaking the aliasing rules. Infinities and NaNs also turn
    // up and are skipped, as they have no digits to read back.
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    // Raw bits are mostly huge or tiny numbers, so every second round moves to ordinary sizes: a
    // value from 0.5 up to 1.5, scaled by a power of two from -30 to 28.
    if (i % 2 == 0) value = std::ldexp(std::fabs(std::fmod(value, 1.0)) + 0.5, i % 60 - 30);
    std::string text = csvDouble(value);
    SCOPED_TRACE(text);
    // kDoubleText is the size of the buffers callers reserve, as the ratio tests below do, so no
    // text may be longer.
    ASSERT_LE(text.size(), kDoubleText);
    for (char& c : text) {
      if (c == ',') c = '.';
    }
    // The parser is given the digits without their sign, which is put back for the comparison.
    const bool negative = text[0] == '-';
    double back = 0;
    ASSERT_TRUE(decimalToDouble(std::string_view(text).substr(negative ? 1 : 0), back));
    EXPECT_EQ(negative ? -back : back, value);
  }
}

TEST(CsvFloat, IsTheDialoguesTextWithACommaForItsPoint) {
  EXPECT_EQ(csvFloat(0.416667f), "0,416667");
  EXPECT_EQ(csvFloat(-2.5f), "-2,5");
  // The expected text is taken from formatFloat itself, so this holds whatever form the dialogue
  // gives a large float.
  EXPECT_EQ(csvFloat(3e20f), comma(formatFloat(3e20f)));
  EXPECT_EQ(csvFloat(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(csvFloat(-0.0f), formatFloat(-0.0f));
}

TEST(CsvRatio, IsTheExactQuotientToFifteenDigits) {
  const auto ratio = [](uint64_t part, uint64_t whole) {
    char text[kDoubleText];
    // The text is bounded by what the call returns, not by a terminator in the buffer.
    return std::string(text, writeCsvRatio(text, part, whole));
  };
  EXPECT_EQ(ratio(0, 7), "0");
  EXPECT_EQ(ratio(7, 7), "1");
  EXPECT_EQ(ratio(1, 16), "0,0625");
  EXPECT_EQ(ratio(1, 6), "0,166666666666667");
  EXPECT_EQ(ratio(2, 3), "0,666666666666667");
  // The exact quotient is 5.9604644775390625e-08; the digits after the fifteenth are 25, so it
  // rounds down.
  EXPECT_EQ(ratio(1, 16777216), "5,96046447753906e-08");
  // Exactly half a unit of the fifteenth digit goes to the even neighbour.
  EXPECT_EQ(ratio(1, 64), "0,015625");
  EXPECT_EQ(ratio(123456789012345, 10000000000000000), "0,0123456789012345");
}

TEST(CsvRatio, TheProgramsCountsGiveWhatTheDigitByDigitDivisionGives) {
  // The same quotient with a denominator beyond 2^24 takes the division a digit at a time.
  std::mt19937_64 random(24);
  for (int i = 0; i < 20000; ++i) {
    // Adding 1 keeps the denominator from being zero; it runs from 1 to 2^24, and the part from 0
    // to the whole.
    const uint64_t whole = 1 + random() % (uint64_t{1} << 24);
    const uint64_t part = random() % (whole + 1);
    char fast[kDoubleText], slow[kDoubleText];
    const std::string a(fast, writeCsvRatio(fast, part, whole));
    // Shifting both by 30 bits leaves the quotient unchanged but lifts every denominator above
    // 2^24. The largest becomes 2^54, which still fits in 64 bits.
    const std::string b(slow, writeCsvRatio(slow, part << 30, whole << 30));
    ASSERT_EQ(a, b) << part << "/" << whole;
  }
}

TEST(CsvFile, WritesTheMarkTheRowsAndTheirQuotesInPieces) {
  MemorySink sink;
  {
    // Nothing closes the file explicitly: leaving the inner scope does, and the "end" call
    // expected below depends on it.
    CsvFile file(sink, "prova.csv");
    file.row({"a", "b c"});
    // A separator, a quote or a line break makes a field quoted, and inner quotes are doubled; the
    // space in "b c" above does not.
    file.row({"x;y", "di \"due\"", "riga\r\nnuova"});
  }
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin prova.csv", "end prova.csv"}));
  // The literal is split after the UTF-8 mark because the a that follows would otherwise be read
  // as part of the \xBF escape.
  EXPECT_EQ(sink.files["prova.csv"],
            "\xEF\xBB\xBF"
            "a;b c\r\n\"x;y\";\"di \"\"due\"\"\";\"riga\r\nnuova\"\r\n");

  MemorySink large;
  {
    CsvFile file(large, "grande.csv");
    // These rows come to a little over a million bytes, enough to show that the file is passed on
    // in many pieces, each under 128 KiB, and not gathered whole.
    for (int i = 0; i < 100000; ++i) file.row({std::to_string(i), "0,5"});
  }
  EXPECT_GT(large.pieces, 10u);
  EXPECT_LT(large.largestPiece, size_t{1} << 17);
  const auto rows = csvRows(large.files["grande.csv"]);
  ASSERT_EQ(rows.size(), 100000u);
  EXPECT_EQ(rows[99999], (std::vector<std::string>{"99999", "0,5"}));
}

}  // namespace
