// Choices 2 and 3 of the decision program: the risk-level prompt and the alternatives
// named by the three criteria in problems of maximum and of minimum.
#include <gtest/gtest.h>

#include <cmath>

#include "scelta/scelta.hpp"
#include "tests/scelta/problema.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/scripted_console.hpp"

namespace {

// The console's marks for a clear and for a key wait stand in the transcript among the printed
// text, so one string comparison checks the words and the order of clears and waits together.
const std::string kCls = ScriptedConsole::kClear;
const std::string kKey = ScriptedConsole::kKey;
const std::string kAsk = "\n\tInserisci il livello massimo di rischio ";
const std::string kUnsupported = "\n\tInserito valore non supportato\n";
// Ends with the key mark because this refusal waits for a key, unlike kUnsupported; the cases
// below count one key wait wherever it appears.
const std::string kNotPositive = "\nIl livello deve essere maggiore di 0" + kKey;

// Two events of 0.5; the alternatives pay 10 and 20, 15 and 15, 0 and 40.
const char* const kThree = "2 0.5 0.5 3 10 15 0 20 15 40";

// The words of a problem are the number of events, their probabilities, the number of
// alternatives, then the payoffs event by event. In kThree the first event pays 10 15 0 and the
// second 20 15 40.
struct CriteriaCase {
  const char* name;
  const char* problem;  // the words of choice 1 after the menu token
  Problema problema;
  const char* level;
  const char* results;  // the results screen: the alternative each criterion names
};
// GoogleTest finds this by overload and prints the case's name in a failure instead of the bytes
// of the struct.
void PrintTo(const CriteriaCase& c, std::ostream* os) {
  *os << c.name;
}

class Criteri : public testing::TestWithParam<CriteriaCase> {};

// The problem is built beforehand, so the script holds only the level. Each level here is accepted
// at the first asking, which leaves one prompt, one clear, the results and the single key wait
// that ends them.
TEST_P(Criteri, NamedAlternatives) {
  const CriteriaCase& c = GetParam();
  Scelta scelta = problem(c.problem);
  ScriptedConsole console(c.level);
  criteri(console, scelta, c.problema);
  EXPECT_EQ(console.transcript, kAsk + kCls + c.results + kKey);
  EXPECT_EQ(console.keyWaits, 1);
}

constexpr Problema kMax = Problema::massimo;
constexpr Problema kMin = Problema::minimo;

// The third criterion compares worst cases and takes no level. In kThree a maximum picks the
// largest of the minima 10, 15, 0 and a minimum the smallest of the maxima 20, 15, 40, so both
// name alternative 2. The second admits an alternative while its expected value divided by the
// level is at least its deviation: at level 2 the third has 20 / 2 = 10 against 20 and drops out.
// Ties go to the later alternative.
INSTANTIATE_TEST_SUITE_P(
    Examples, Criteri,
    testing::Values(
        // Expected values 15, 15, 20; deviations 5, 0, 20; level 1 admits all three.
        CriteriaCase{"MaximumLevelOne", kThree, kMax, "1",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 3"
                     "\n\nPer il secondo criterio di scelta : Alternativa 3"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        // Level 2 bounds each deviation by half the expected value: 1 and 2 tie at 15.
        CriteriaCase{"MaximumLevelTwo", kThree, kMax, "2",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 3"
                     "\n\nPer il secondo criterio di scelta : Alternativa 2"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        CriteriaCase{"MinimumLevelTwo", kThree, kMin, "2",
                     "\n\n\tProblema di minimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 2"
                     "\n\nPer il secondo criterio di scelta : Alternativa 2"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        CriteriaCase{"MinimumLevelOne", kThree, kMin, "1",
                     "\n\n\tProblema di minimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 2"
                     "\n\nPer il secondo criterio di scelta : Alternativa 2"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        // A large level admits only the alternative without risk.
        CriteriaCase{"MaximumLevelHigh", kThree, kMax, "+1000.",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 3"
                     "\n\nPer il secondo criterio di scelta : Alternativa 2"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        // Expected values 5 and -5, deviations 15 and 10: none is admissible.
        CriteriaCase{"NoneAdmissibleMaximum", "2 0.5 0.5 2 -10 -15 20 5", kMax, "1",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 1"
                     "\n\nPer il secondo criterio di scelta non si può dire niente"
                     "\n\nPer il terzo criterio di scelta : Alternativa 1"},
        CriteriaCase{"NoneAdmissibleMinimum", "2 0.5 0.5 2 -10 -15 20 5", kMin, "1",
                     "\n\n\tProblema di minimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 2"
                     "\n\nPer il secondo criterio di scelta non si può dire niente"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        // Negative expected values with no risk at all are still never admissible.
        CriteriaCase{"NegativeNeverAdmissible", "2 0.5 0.5 2 -1 -2 -1 -2", kMax, "0.001",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 1"
                     "\n\nPer il secondo criterio di scelta non si può dire niente"
                     "\n\nPer il terzo criterio di scelta : Alternativa 1"},
        // Compared as floats: truncated, 3.7 and 3.2 would tie and the later would win both.
        CriteriaCase{"MinimumThreePointSevenAndThreePointTwo", "2 0.5 0.5 2 3.7 3.2 3.7 3.2", kMin,
                     "1",
                     "\n\n\tProblema di minimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 2"
                     "\n\nPer il secondo criterio di scelta : Alternativa 2"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        CriteriaCase{"MaximumThreePointSevenAndThreePointTwo", "2 0.5 0.5 2 3.7 3.2 3.7 3.2", kMax,
                     "1",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 1"
                     "\n\nPer il secondo criterio di scelta : Alternativa 1"
                     "\n\nPer il terzo criterio di scelta : Alternativa 1"},
        // Every worst case beyond a million: the best one is still named.
        CriteriaCase{"MaximumAllPayoffsBelowMinusMillion",
                     "2 0.5 0.5 3 -5000000 -2000000 -99999999 -3000000 -4000000 -1000000", kMax,
                     "1",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 2"
                     "\n\nPer il secondo criterio di scelta non si può dire niente"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        CriteriaCase{"MinimumAllPayoffsAboveMillion",
                     "2 0.5 0.5 3 5000000 2000000 999999999 3000000 4000000 1000000", kMin, "1",
                     "\n\n\tProblema di minimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 2"
                     "\n\nPer il secondo criterio di scelta : Alternativa 2"
                     "\n\nPer il terzo criterio di scelta : Alternativa 2"},
        CriteriaCase{"MaximumTieBeyondMillionGoesToTheLater",
                     "2 0.5 0.5 3 -99999999 -5000000 -5000000 -1 -1 -2", kMax, "1",
                     "\n\n\tProblema di massimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 2"
                     "\n\nPer il secondo criterio di scelta non si può dire niente"
                     "\n\nPer il terzo criterio di scelta : Alternativa 3"},
        CriteriaCase{"MinimumTieGoesToTheLater", "2 0.5 0.5 3 4 9 4 1 2 1", kMin, "1",
                     "\n\n\tProblema di minimo"
                     "\n\nPer il primo criterio di scelta : Alternativa 3"
                     "\n\nPer il secondo criterio di scelta : Alternativa 3"
                     "\n\nPer il terzo criterio di scelta : Alternativa 3"}),
    CaseName());

// The answer is a std::string, not a literal, because some cases join two messages.
struct LevelCase {
  const char* name;
  const char* token;
  std::string answer;  // what the refused token adds below the prompt
  int keyWaits;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

class Livello : public testing::TestWithParam<LevelCase> {};

// The 0.5 after the refused token is what ends the asking; without it the script would offer no
// level to accept. Nothing is printed after an accepted level, so the transcript stops at the
// second prompt, and no clear is made here: that is left to criteri.
TEST_P(Livello, RefusedTokensPileUpBelowAndTheNextIsAsked) {
  const LevelCase& c = GetParam();
  ScriptedConsole console(std::string(c.token) + " 0.5");
  EXPECT_EQ(livello(console), 0.5f);
  EXPECT_EQ(console.transcript, kAsk + c.answer + kAsk);
  EXPECT_EQ(console.keyWaits, c.keyWaits);
  EXPECT_EQ(console.clears, 0);
}

// A malformed token that starts with a positive number, such as 2x or 1e3, gets only the first
// message and no key wait. One whose start gives nothing above 0, such as abc, +. or -2x, gets
// both messages and the wait. A well-formed 0, -2 or -0. gets only the second.
INSTANTIATE_TEST_SUITE_P(
    Tokens, Livello,
    testing::Values(LevelCase{"Zero", "0", kNotPositive, 1},
                    LevelCase{"MinusTwo", "-2", kNotPositive, 1},
                    LevelCase{"MinusZeroPoint", "-0.", kNotPositive, 1},
                    LevelCase{"Letters", "abc", kUnsupported + kNotPositive, 1},
                    LevelCase{"PointAfterSign", "+.", kUnsupported + kNotPositive, 1},
                    LevelCase{"MalformedNegative", "-2x", kUnsupported + kNotPositive, 1},
                    LevelCase{"TrailingLetter", "2x", kUnsupported, 0},
                    LevelCase{"Exponent", "1e3", kUnsupported, 0},
                    LevelCase{"TooLongToStore", "0.000000000001", kUnsupported, 0}),
    CaseName());

// Two calls on one console take successive tokens. 2.5 is exact in a float but 0.1 is not, so the
// second result must be compared with 0.1f: the double 0.1 would differ.
TEST(Livello, AcceptedValueIsNarrowed) {
  ScriptedConsole console("+2.5 0.1");
  EXPECT_EQ(livello(console), 2.5f);
  EXPECT_EQ(livello(console), 0.1f);
  EXPECT_EQ(console.keyWaits, 0);
}

// The script walks through both refusals before a level is taken: 0 is not positive and waits for
// a key, 2x is unsupported and does not, 2 is accepted. The refusals stay on the screen until the
// one clear before the results, which are those of MaximumLevelTwo.
TEST(Criteri, LevelIsKeptAndResultsFollowOneClear) {
  Scelta scelta = problem(kThree);
  ScriptedConsole console("0 2x 2");
  criteri(console, scelta, Problema::massimo);
  // The accepted level is written into the Scelta, not just used for this screen.
  EXPECT_EQ(scelta.n, 2.0f);
  EXPECT_EQ(console.transcript, kAsk + kNotPositive + kAsk + kUnsupported + kAsk + kCls +
                                    "\n\n\tProblema di massimo"
                                    "\n\nPer il primo criterio di scelta : Alternativa 3"
                                    "\n\nPer il secondo criterio di scelta : Alternativa 2"
                                    "\n\nPer il terzo criterio di scelta : Alternativa 2" +
                                    kKey);
}

// The quotient is compared unrounded: 1/3 lies just below the float nearest to it.
TEST(SecondoCriterio, QuotientIsNotRoundedToSinglePrecision) {
  const float third = static_cast<float>(1.0 / 3.0);
  // Guards the premise: if the float did not lie above the double quotient, the checks below would
  // prove nothing.
  ASSERT_GT(double{third}, 1.0 / 3.0);
  // Equal expected values make a tie, so the index returned shows which alternatives were
  // admitted. At level 3 the bound is 1/3, just below both deviations, and the result is -1 for
  // none. A bound rounded to float would equal them, admit both and return 1, the later.
  const float medie[] = {1, 1};
  const float justAbove[] = {third, third};
  EXPECT_EQ(secondoCriterio(medie, justAbove, 2, 3, Problema::massimo), -1);
  // One float step down puts the first deviation under 1/3 while the second stays above. Only
  // index 0 is admitted, so it wins in a maximum and in a minimum alike; with a rounded bound the
  // tie would go to index 1.
  const float justBelow[] = {std::nextafter(third, 0.0f), third};
  EXPECT_EQ(secondoCriterio(medie, justBelow, 2, 3, Problema::massimo), 0);
  EXPECT_EQ(secondoCriterio(medie, justBelow, 2, 3, Problema::minimo), 0);
}

// Rows are events and columns alternatives, and results count from 0. The zeros that fill the rest
// of the table lie beyond the counts passed in and must not take part.
TEST(TerzoCriterio, WorstCaseOfEveryEventIsSeen) {
  std::array<std::array<float, 50>, 50> matrix{};
  // Alternative 1 pays 5, 5, -1e9; alternative 2 pays 1, 1, 1.
  matrix[0] = {5, 1};
  matrix[1] = {5, 1};
  matrix[2] = {-1e9f, 1};
  // The minima are -1e9 and 1, so the second alternative wins.
  EXPECT_EQ(terzoCriterio(matrix.data(), 3, 2, Problema::massimo), 1);
  // Leaving out the third event turns the verdict: the minima are now 5 and 1. This shows that the
  // result above hangs on the last row being read.
  EXPECT_EQ(terzoCriterio(matrix.data(), 2, 2, Problema::massimo), 0);
  // In a minimum the worst case is the largest payoff, 5 against 1, and the smaller of them wins.
  EXPECT_EQ(terzoCriterio(matrix.data(), 3, 2, Problema::minimo), 1);
}

}  // namespace
