// The numeric check, the value of a word, narrowing, and the bounded prompt's dialogue.
#include "common/text/entry.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "tests/support/case_names.hpp"
#include "tests/support/scripted_console.hpp"

namespace {

// Follows a typed word from check to accepted number. ctrl judges whether its form is allowed,
// valueOf reads its value by looser rules, narrow brings a double to float, and askBounded joins
// check and value in a loop that repeats the prompt until a word is good. Tables cover the first
// two, and a scripted console stands in for the keyboard and screen in the last. A result of 0
// from ctrl means well formed, 1 malformed.
struct CtrlCase {
  const char* name;
  const char* token;
  int16_t expected;
  friend void PrintTo(const CtrlCase& c, std::ostream* os) { *os << c.name; }
};

class CtrlTable : public testing::TestWithParam<CtrlCase> {};

TEST_P(CtrlTable, JudgesToken) {
  EXPECT_EQ(ctrl(GetParam().token), GetParam().expected) << "token '" << GetParam().token << "'";
  // The same word must be judged alike as plain text and as a token.
  EXPECT_EQ(ctrl(makeToken(GetParam().token)), GetParam().expected);
}

// The sign changes the rule for a final point: "5." is refused but "+5." accepted. In both forms a
// digit must come first after any sign, and a second point, an exponent or a comma is refused.
// "12345.678" has nine characters, the longest word here that still fits a token.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CtrlTable,
    testing::Values(CtrlCase{"Digit", "5", 0}, CtrlCase{"TwoDigits", "55", 0},
                    CtrlCase{"LeadingZeros", "007", 0}, CtrlCase{"Fraction", "5.5", 0},
                    CtrlCase{"NineCharacters", "12345.678", 0},
                    CtrlCase{"UnsignedEndsInPoint", "5.", 1}, CtrlCase{"LeadingPoint", ".5", 1},
                    CtrlCase{"DoublePoint", "5..5", 1}, CtrlCase{"TwoPoints", "5.5.5", 1},
                    CtrlCase{"Letter", "5a", 1}, CtrlCase{"SignAfterFirst", "5-", 1},
                    CtrlCase{"Exponent", "1e3", 1}, CtrlCase{"Comma", "5,5", 1},
                    CtrlCase{"Word", "abc", 1}, CtrlCase{"Empty", "", 1},
                    CtrlCase{"LoneSign", "+", 1}, CtrlCase{"PointAfterPlus", "+.", 1},
                    CtrlCase{"PointAfterMinus", "-.5", 1}, CtrlCase{"Plus", "+5", 0},
                    CtrlCase{"MinusZero", "-0", 0}, CtrlCase{"SignedEndsInPoint", "+5.", 0},
                    CtrlCase{"SignedFraction", "-5.5", 0}, CtrlCase{"SignedTwoPoints", "+5.5.", 1},
                    CtrlCase{"DoubleSign", "++5", 1}, CtrlCase{"MixedSigns", "+-5", 1},
                    CtrlCase{"SignedLetter", "+5a", 1}, CtrlCase{"HighByte", "5\x8a", 1}),
    CaseName());

// Ten characters are one too many, so the word is refused, yet its value is still worked out from
// the full text.
TEST(Token, LongWordIsOneMalformedEntryAndKeepsItsValue) {
  const Token token = makeToken("5000000003");
  EXPECT_FALSE(token.fits);
  EXPECT_EQ(ctrl(token), 1);
  EXPECT_EQ(valueOf(token), 5000000003.0);
  EXPECT_EQ(token.input[0], '\0') << "nothing of a long word goes into the buffer";
}

TEST(Token, NulByteMakesTheWordMalformed) {
  // The length is given explicitly, since a string built from the literal alone would stop at the
  // NUL and lose it.
  const Token token = makeToken(std::string("5\0", 2));
  EXPECT_EQ(ctrl(token), 1);
  EXPECT_EQ(valueOf(token), 5.0);
}

struct ValueCase {
  const char* name;
  const char* text;
  double expected;
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class ValueTable : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTable, ReadsLeadingDecimal) {
  const double got = valueOf(GetParam().text);
  EXPECT_EQ(got, GetParam().expected) << "text '" << GetParam().text << "'";
  // Zero and minus zero compare equal, so the sign is checked separately; "-0" and "-1e-400" need
  // it.
  EXPECT_EQ(std::signbit(got), std::signbit(GetParam().expected));
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// valueOf reads the longest leading decimal and gives 0 when there is none, so "1e3" is 1000 here
// though ctrl refuses it. In the rounding cases 9007199254740993 is 2^53 + 1, midway between two
// doubles: the tie goes to the even 2^53, while a single digit far down the fraction tips it up to
// 2^53 + 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueTable,
    testing::Values(
        ValueCase{"Integer", "42", 42}, ValueCase{"Fraction", "5.5", 5.5},
        ValueCase{"PlusSign", "+5.", 5}, ValueCase{"MinusZero", "-0", -0.0},
        ValueCase{"LeadingPoint", ".5", 0.5}, ValueCase{"TrailingLetters", "5x", 5},
        ValueCase{"Exponent", "1e3", 1000}, ValueCase{"ExponentSigned", "2.5E-1", 0.25},
        ValueCase{"BareExponent", "7e", 7}, ValueCase{"ExponentSignOnly", "7e+", 7},
        ValueCase{"NoNumber", "abc", 0}, ValueCase{"LoneSign", "-", 0},
        ValueCase{"SignPoint", "-.", 0}, ValueCase{"DoubleSign", "+-5", 0},
        ValueCase{"Hex", "0x10", 0}, ValueCase{"Inf", "inf", 0}, ValueCase{"Nan", "nan", 0},
        ValueCase{"Comma", "5,5", 5}, ValueCase{"Huge", "1e400", kInf},
        ValueCase{"HugeNegative", "-9e999999", -kInf}, ValueCase{"Tiny", "1e-400", 0},
        ValueCase{"TinyNegative", "-1e-400", -0.0}, ValueCase{"ZeroHugeExponent", "0e99999", 0},
        ValueCase{"RoundsCorrectly", "0.1", 0.1},
        ValueCase{"LongDigits", "123456789012345678901234567890", 123456789012345678901234567890.0},
        // Where a conversion that is not correctly rounded goes wrong.
        ValueCase{"HalfwayGoesToEven", "9007199254740993", 0x1p53},
        ValueCase{"PastHalfwayFarDown", "9007199254740993.00000000000000000000001",
                  0x1.0000000000001p53},
        ValueCase{"BelowSmallestNormal", "2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        ValueCase{"Subnormal", "4e-320", 0x0.0000000001fap-1022},
        ValueCase{"HalfSmallestSubnormalUp", "2.4703282292062328e-324", 0x1p-1074},
        ValueCase{"BelowHalfSmallestSubnormal", "2.4703282292062327e-324", 0},
        ValueCase{"Largest", "1.7976931348623158e308", 0x1.fffffffffffffp1023},
        ValueCase{"PastLargest", "1.7976931348623159e308", kInf}),
    CaseName());

TEST(Value, IgnoresTheLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because the text returned by setlocale may be overwritten by the next call.
  const std::string saved = old ? old : "C";
  // An Italian locale has a decimal comma, so a conversion that obeyed it would stop at the point
  // and give 5.
  if (std::setlocale(LC_ALL, "it_IT.UTF-8") == nullptr) GTEST_SKIP() << "no Italian locale here";
  EXPECT_EQ(valueOf("5.5"), 5.5);
  // The locale belongs to the whole process and must be put back for later tests. The check above
  // is an EXPECT, so this line is reached even when it fails.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Narrow, RoundsToNearestAndOverflowsToInfinity) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kFInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(narrow(0.1), 0.1f);
  EXPECT_EQ(narrow(1e39), kFInf);
  EXPECT_EQ(narrow(-1e39), -kFInf);
  EXPECT_EQ(narrow(double{kMax}), kMax);
  // The largest float is 0x1.fffffep127 and the next step would be 2^128, so 0x1.ffffffp127 lies
  // exactly between. This value is just below it and rounds down.
  EXPECT_EQ(narrow(0x1.fffffefffffffp127), kMax) << "below the halfway point";
  EXPECT_EQ(narrow(0x1.ffffffp127), kFInf) << "the halfway point rounds to even: infinity";
  EXPECT_EQ(narrow(kInf), kFInf);
  EXPECT_TRUE(std::isnan(narrow(std::nan(""))));
}

TEST(AskBounded, RefusesSilentlyUntilWellFormedAndInRange) {
  // Nine words are refused before 3.99 is cut to 3. "5.", "1e20" and "abc" are malformed; the
  // others are well formed but out of range. 65539 is there because it would become 3, a valid
  // answer, if cut to 16 bits before the range check.
  ScriptedConsole console("2 501 -5 0 5. 65539 999999999 1e20 abc 3.99");
  EXPECT_EQ(askBounded(console, "H", "N", "C", 3, 500), 3);
  // The screen is cleared before each prompt: nine refusals and the accepted word make ten.
  EXPECT_EQ(console.clears, 10);
  EXPECT_EQ(console.keyWaits, 0);
  EXPECT_EQ(console.screen(), "HNC");
  std::string expected;
  // The same prompt each time and nothing between shows that a refusal prints no message.
  for (int i = 0; i < 10; ++i) expected += std::string(ScriptedConsole::kClear) + "HNC";
  EXPECT_EQ(console.transcript, expected);
}

TEST(AskBounded, AcceptsBothBoundsAndTruncates) {
  struct Case {
    const char* word;
    int16_t expected;
  };
  // 500.9 is accepted with an upper bound of 500, so the fraction does not count against the
  // bound.
  for (const Case c :
       {Case{"3", 3}, Case{"500", 500}, Case{"500.9", 500}, Case{"+5.", 5}, Case{"007", 7}}) {
    SCOPED_TRACE(c.word);
    // A fresh console for each word keeps the count of clears at one.
    ScriptedConsole console(c.word);
    EXPECT_EQ(askBounded(console, "", "", "", 3, 500), c.expected);
    EXPECT_EQ(console.clears, 1);
  }
}

TEST(AskBounded, LongWordIsNeverSplitIntoTwoEntries) {
  // Cut after nine characters, the word would leave a "3" behind, which lies within 2 to 50 and
  // would be taken as the answer.
  ScriptedConsole console("5000000003 7");
  EXPECT_EQ(askBounded(console, "", "", "", 2, 50), 7);
  EXPECT_EQ(console.clears, 2);
}

TEST(AskBounded, EndOfInputThrows) {
  // The one word is refused and the next read finds nothing, so the loop has to end by the
  // exception instead of prompting forever.
  ScriptedConsole console("abc");
  EXPECT_THROW(askBounded(console, "", "", "", 2, 50), InputEnded);
}

}  // namespace
