// Expected values and deviations of the alternatives, and the listing that ends choice 1.
#include <gtest/gtest.h>

#include "scelta/scelta.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/scripted_console.hpp"

namespace {

const std::string kKey = ScriptedConsole::kKey;

// Runs choice 1 on the given words and returns what is on the screen at its end.
std::string listing(const std::string& words, Scelta& scelta) {
  ScriptedConsole console(words);
  inserisci(console, scelta);
  EXPECT_EQ(console.keyWaits, 1);
  EXPECT_EQ(console.wordsLeft(), 0u);
  return console.screen();
}

TEST(Elenco, TwoEventExample) {
  Scelta scelta;
  EXPECT_EQ(
      listing("2 0.5 0.5 2 10 15 20 15", scelta),
      "\n\n\tAlternativa 1 Media= 15 Scarto= 5\n\n\tAlternativa 2 Media= 15 Scarto= 0" + kKey);
}

struct StatCase {
  const char* name;
  const char* words;
  std::string screen;
};
void PrintTo(const StatCase& c, std::ostream* os) {
  *os << c.name;
}

class Statistiche : public testing::TestWithParam<StatCase> {};

TEST_P(Statistiche, ListedValues) {
  Scelta scelta;
  EXPECT_EQ(listing(GetParam().words, scelta), GetParam().screen + kKey);
}

INSTANTIATE_TEST_SUITE_P(
    Listing, Statistiche,
    testing::Values(
        // An event of probability 0 weighs nothing, however large its payoff.
        StatCase{"ZeroProbabilityEvent", "2 0 1 2 1000 -1000 3 4",
                 "\n\n\tAlternativa 1 Media= 3 Scarto= 0\n\n\tAlternativa 2 Media= 4 Scarto= 0"},
        StatCase{"NegativePayoffs", "2 0.5 0.5 2 -10 -1 -20 -1",
                 "\n\n\tAlternativa 1 Media= -15 Scarto= 5\n\n\tAlternativa 2 Media= -1 Scarto= 0"},
        // Each product and running sum is rounded to single precision from double: done in
        // single precision throughout, the listing would read -12.151001 and 12.803431.
        StatCase{"RoundedFromDoubleAtEachStep", "3 0.1 0.2 0.7 2 -48.99 1 -0.91 1 -10.1 1",
                 "\n\n\tAlternativa 1 Media= -12.151 Scarto= 12.803432"
                 "\n\n\tAlternativa 2 Media= 1 Scarto= 0"},
        StatCase{"ThreeAlternatives", "2 0.5 0.5 3 10 15 0 20 15 40",
                 "\n\n\tAlternativa 1 Media= 15 Scarto= 5\n\n\tAlternativa 2 Media= 15 Scarto= 0"
                 "\n\n\tAlternativa 3 Media= 20 Scarto= 20"}),
    CaseName());

TEST(Statistiche, StoredValuesAreTheRoundedOnes) {
  Scelta scelta;
  listing("3 0.1 0.2 0.7 2 -48.99 1 -0.91 1 -10.1 1", scelta);
  EXPECT_EQ(scelta.medie[0], -0x1.84d4fep+3f);
  EXPECT_EQ(scelta.scarti[0], 0x1.99b5b6p+3f);
  EXPECT_EQ(scelta.media, 0.0f);
  EXPECT_EQ(scelta.scarto, 0.0f);
}

}  // namespace
