// The decision program's menu: refused tokens, the criteria refused before a problem,
// the farewell, key waits on every path, and a second problem replacing the first.
#include <gtest/gtest.h>

#include "scelta/scelta.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/scripted_console.hpp"

namespace {

const std::string& kMenu = texts::kSceltaMenu;
const std::string kCls = ScriptedConsole::kClear;
const std::string kKey = ScriptedConsole::kKey;
const std::string kFarewell = texts::kSceltaFarewell + kKey;
const std::string kNoProblem = "\nDevi prima inserire gli eventi e le alterantive" + kKey;

// Two events of 0.5; the alternatives pay 10 and 20, 15 and 15, 0 and 40.
const std::string kProblem = "1 2 0.5 0.5 3 10 15 0 20 15 40";

std::string run(const std::string& script, ScriptedConsole& console) {
  console.feed(script);
  EXPECT_EQ(runScelta(console), 0);
  return console.transcript;
}

std::string run(const std::string& script) {
  ScriptedConsole console;
  return run(script, console);
}

TEST(SceltaMenu, RefusedTokensShowTheMenuAgainAndNothingElse) {
  for (const char* token :
       {"0", "5", "-1", "abc", "2x", "65537", "0.5", "1.", ".5", "+", "4e0", "4000000000004"}) {
    SCOPED_TRACE(token);
    ScriptedConsole console;
    EXPECT_EQ(run(std::string(token) + " 4", console), kCls + kMenu + kCls + kMenu + kFarewell);
    EXPECT_EQ(console.keyWaits, 1);
  }
}

TEST(SceltaMenu, FarewellIsWrittenBelowTheMenu) {
  EXPECT_EQ(run("4"), kCls + kMenu + kFarewell);
  EXPECT_EQ(run("4.7"), kCls + kMenu + kFarewell);
  EXPECT_EQ(run("+4."), kCls + kMenu + kFarewell);
}

TEST(SceltaMenu, CriteriaBeforeAProblemAreRefusedBelowTheMenu) {
  for (const char* token : {"2", "3", "3.9", "+2", "2.5"}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(run(std::string(token) + " 4"), kCls + kMenu + kNoProblem + kCls + kMenu + kFarewell);
  }
}

TEST(SceltaMenu, AfterOneProblemBothCriteriaRunAndThreePointNineIsMinimum) {
  const std::string transcript = run(kProblem + " 2 1 3.9 2 4");
  EXPECT_EQ(transcript.find("Devi prima"), std::string::npos);
  const size_t massimo = transcript.find("\n\n\tProblema di massimo");
  const size_t minimo = transcript.find("\n\n\tProblema di minimo");
  ASSERT_NE(massimo, std::string::npos);
  ASSERT_NE(minimo, std::string::npos);
  EXPECT_LT(massimo, minimo);
}

TEST(SceltaMenu, EndOfInputEndsWithOneLineBreak) {
  EXPECT_EQ(run(""), kCls + kMenu + "\n");
  const std::string midEntry = run("1 2 0.5");
  EXPECT_EQ(midEntry.substr(midEntry.size() - 7), "p(2): \n");
  const std::string atLevel = run(kProblem + " 2");
  EXPECT_EQ(atLevel.substr(atLevel.size() - 9), "rischio \n");
}

struct KeyPath {
  const char* name;
  std::string script;
  int keyWaits;
};
void PrintTo(const KeyPath& c, std::ostream* os) {
  *os << c.name;
}

class SceltaKeyWaits : public testing::TestWithParam<KeyPath> {};

TEST_P(SceltaKeyWaits, CountedByPath) {
  ScriptedConsole console;
  run(GetParam().script, console);
  EXPECT_EQ(console.keyWaits, GetParam().keyWaits);
  EXPECT_EQ(console.wordsLeft(), 0u);
}

// The farewell's key wait is in every count.
INSTANTIATE_TEST_SUITE_P(
    Paths, SceltaKeyWaits,
    testing::Values(KeyPath{"RefusedTokens", "0 abc 65537 4", 1},
                    KeyPath{"CriteriaBeforeProblem", "2 3 4", 3},
                    KeyPath{"ChoiceOne", kProblem + " 4", 2},
                    // A range refusal, a sum above 1 and two short last sums wait; a
                    // malformed token and refused counts and payoffs do not.
                    KeyPath{"ChoiceOneWithRefusals",
                            "1 1 2 1.5 abc 0.75 0.5 0.2 abc 0.25x 0.25 51 2 x 1 2 3 4 4", 6},
                    KeyPath{"Criteria", kProblem + " 2 1 3 2 4", 4},
                    // 0, -2 and abc wait once each; 2x does not.
                    KeyPath{"CriteriaWithRefusedLevels", kProblem + " 2 0 -2 abc 2x 1 4", 6}),
    CaseName());

TEST(SceltaMenu, SecondProblemWithFewerEventsAndAlternativesReplacesTheFirst) {
  // Three events; alternative 3 pays far more than the others, and event 3 would lower
  // alternative 2's worst case if it were still read.
  const std::string first = "1 3 0.2 0.3 0.5 3 1 2 1000 1 2 1000 500 -100 1000";
  const std::string second = "1 2 0.5 0.5 2 10 15 20 15";
  ScriptedConsole console;
  const std::string transcript = run(first + " " + second + " 2 1 4", console);
  const size_t listing = transcript.rfind("\n\n\tAlternativa 1 Media=");
  ASSERT_NE(listing, std::string::npos);
  EXPECT_EQ(transcript.substr(listing, transcript.find(kKey, listing) - listing),
            "\n\n\tAlternativa 1 Media= 15 Scarto= 5\n\n\tAlternativa 2 Media= 15 Scarto= 0");
  EXPECT_NE(transcript.find("\n\n\tProblema di massimo"
                            "\n\nPer il primo criterio di scelta : Alternativa 2"
                            "\n\nPer il secondo criterio di scelta : Alternativa 2"
                            "\n\nPer il terzo criterio di scelta : Alternativa 2" +
                            kKey),
            std::string::npos);
}

}  // namespace
