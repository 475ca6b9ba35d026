// Choice 1 of the decision program: the two counts, the probabilities with their four
// refusals and the exact decimal sum, and the payoffs asked event by event.
#include <gtest/gtest.h>

#include <vector>

#include "scelta/scelta.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/scripted_console.hpp"

namespace {

const std::string kCls = ScriptedConsole::kClear;
const std::string kKey = ScriptedConsole::kKey;
// Each refusal text ends with the key marker, so comparing transcripts also fixes that the wait
// follows the message and comes before the next clear.
const std::string kRange =
    "\nNon puoi inserire una probabilità minore di 0 o maggiore di 1\nReinserici il valore" + kKey;
const std::string kAbove =
    "\nLa somma delle probabilità è maggiore di 1\nReinserisci il valore" + kKey;
const std::string kShort =
    "\nLa somma delle probabilità deve essere uguale a 1 \nReinserisci l'ultima probabilità!!!" +
    kKey;

// The sum is passed as text because the cases also check how it is displayed: 0.1234567 must
// appear as 0.123457. Events count from 1, and the clear before each prompt is left to the caller.
std::string prompt(const std::string& somma, int e) {
  return "\n\n\tInserisci la probabilità degli eventi\n\nSomma delle probabilità = " + somma +
         "\n\tp(" + std::to_string(e) + "): ";
}

struct CountCase {
  const char* name;
  const char* words;
  // What the function must return, after the typed number has been cut to a whole one.
  int16_t accepted;
  // How many times the prompt appears: the refused words plus the accepted one.
  int attempts;
};
// GoogleTest picks this up by argument-dependent lookup, so a failing case is reported by its name
// instead of the raw bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class Counts : public testing::TestWithParam<CountCase> {};

TEST_P(Counts, BothBoundsAcceptedOthersAskedAgainSilently) {
  const CountCase& c = GetParam();
  const std::string eve = "\n\n\tInserisci il numero degli eventi\n\tNB: 2<N<50 \n\tN: ";
  const std::string alt = "\n\n\tInserisci quante alternative stai studiando\n\tNB: 2<N<50 \n\tN: ";
  for (const bool events : {true, false}) {
    SCOPED_TRACE(events ? "insEve" : "insAlt");
    // The words are used up as they are read, so each of the two functions gets a fresh console
    // with the same script.
    ScriptedConsole console(c.words);
    EXPECT_EQ(events ? insEve(console) : insAlt(console), c.accepted);
    std::string expected;
    // Nothing but clears and prompts may appear here; a refusal message for a bad count would
    // break the comparison.
    for (int i = 0; i < c.attempts; ++i) expected += kCls + (events ? eve : alt);
    EXPECT_EQ(console.transcript, expected);
    EXPECT_EQ(console.keyWaits, 0);
  }
}

// In the seven-word case 65538 would become 2 if it were narrowed to 16 bits before the range
// check, so it must be refused on its full value. 1.99 is cut to 1 and refused, 51.0 stays too
// large, and 50.5 is cut to 50 and ends the entry at the seventh prompt. In the malformed case
// "2." is refused but "+2." is taken, which gives five prompts.
INSTANTIATE_TEST_SUITE_P(
    Entry, Counts,
    testing::Values(CountCase{"Two", "2", 2, 1}, CountCase{"Fifty", "50", 50, 1},
                    CountCase{"TruncatedToTwo", "2.9", 2, 1},
                    CountCase{"BeyondBoundsThenTruncatedFifty", "1 51 65538 -2 1.99 51.0 50.5", 50,
                              7},
                    CountCase{"MalformedThenTwo", "2x 2. abc 50000000000 +2.", 2, 5}),
    CaseName());

struct ProbabilityCase {
  const char* name;
  int16_t numEve;
  const char* words;
  // The complete expected output, from the first clear to the one that follows the last accepted
  // word.
  std::string transcript;
  // Must hold exactly numEve values, since it is compared with that many entries of the filled
  // array.
  std::vector<float> eventi;
};
void PrintTo(const ProbabilityCase& c, std::ostream* os) {
  *os << c.name;
}

class Probabilities : public testing::TestWithParam<ProbabilityCase> {};

TEST_P(Probabilities, RefusalsInTheirOrderAndTheSumShown) {
  const ProbabilityCase& c = GetParam();
  ScriptedConsole console(c.words);
  // The filler -7 lies outside the range 0 to 1, so it can't be mistaken for a stored probability.
  // Fifty slots match the largest count of events accepted.
  std::vector<float> eventi(50, -7.0f);
  insval(console, c.numEve, eventi.data());
  EXPECT_EQ(console.transcript, c.transcript);
  // The comparison is exact: each stored value must be the same float as the literal, with no
  // tolerance for rounding.
  EXPECT_EQ(std::vector<float>(eventi.begin(), eventi.begin() + c.numEve), c.eventi);
  // Reads the slot just after the last event, so a case here must have fewer than 50 events.
  EXPECT_EQ(eventi[c.numEve], -7.0f) << "nothing beyond the events is written";
  // A word accepted too early would end the entry with words still waiting, so this catches a
  // missing refusal as well.
  EXPECT_EQ(console.wordsLeft(), 0u);
}

// A refused word must leave the running sum alone: after 0.75, the word 0.5 would give 1.25 and is
// refused, the prompt shows 0.75 again, and 0.125 then brings it to 0.875. The seventh decimal
// decides although the prompt shows only six: 0.1234567 + 0.8765434 is 1.0000001 and refused,
// while 0.8765433 gives exactly 1. Among the malformed words, 0.50000006x counts as 0.5000001 and
// is above, 0.49999994x counts as 0.4999999 and is short, and 0.49999996x counts as 0.5, so it is
// refused silently.
INSTANTIATE_TEST_SUITE_P(
    Entry, Probabilities,
    testing::Values(
        ProbabilityCase{"Halves",
                        2,
                        "0.5 0.5",
                        kCls + prompt("0", 1) + kCls + prompt("0.5", 2) + kCls,
                        {0.5f, 0.5f}},
        ProbabilityCase{"OutOfRangeThenZero",
                        2,
                        "-0.1 1.5 0 1",
                        kCls + prompt("0", 1) + kRange + kCls + prompt("0", 1) + kRange + kCls +
                            prompt("0", 1) + kCls + prompt("0", 2) + kCls,
                        {0.0f, 1.0f}},
        ProbabilityCase{"SumAboveOneLeavesTheSum",
                        3,
                        "0.75 0.5 0.125 0.125",
                        kCls + prompt("0", 1) + kCls + prompt("0.75", 2) + kAbove + kCls +
                            prompt("0.75", 2) + kCls + prompt("0.875", 3) + kCls,
                        {0.75f, 0.125f, 0.125f}},
        ProbabilityCase{"TenthsAboveOneLeaveTheSum",
                        3,
                        "0.7 0.4 0.2 0.1",
                        kCls + prompt("0", 1) + kCls + prompt("0.7", 2) + kAbove + kCls +
                            prompt("0.7", 2) + kCls + prompt("0.9", 3) + kCls,
                        {0.7f, 0.2f, 0.1f}},
        ProbabilityCase{"SeventhDecimalCounts",
                        2,
                        "0.1234567 0.8765434 0.8765433",
                        kCls + prompt("0", 1) + kCls + prompt("0.123457", 2) + kAbove + kCls +
                            prompt("0.123457", 2) + kCls,
                        {0.1234567f, 0.8765433f}},
        ProbabilityCase{"LastShortOfOne",
                        2,
                        "0.3 0.6 0.7",
                        kCls + prompt("0", 1) + kCls + prompt("0.3", 2) + kShort + kCls +
                            prompt("0.3", 2) + kCls,
                        {0.3f, 0.7f}},
        // A malformed token is refused without a word only when no other rule speaks first.
        ProbabilityCase{"MalformedBeforeTheLast",
                        2,
                        "abc 0.5x 0.50000000001 0.5 0.5",
                        kCls + prompt("0", 1) + kCls + prompt("0", 1) + kCls + prompt("0", 1) +
                            kCls + prompt("0", 1) + kCls + prompt("0.5", 2) + kCls,
                        {0.5f, 0.5f}},
        ProbabilityCase{"MalformedAtTheLast",
                        2,
                        "0.5 abc 0.5x 0.5",
                        kCls + prompt("0", 1) + kCls + prompt("0.5", 2) + kShort + kCls +
                            prompt("0.5", 2) + kCls + prompt("0.5", 2) + kCls,
                        {0.5f, 0.5f}},
        // A malformed word is judged on its value rounded to the nearest 10^-7.
        ProbabilityCase{"MalformedRoundedToTheNearestTenMillionth",
                        2,
                        "0.5 0.50000006x 0.49999994x 0.49999996x 0.50000004x 0.5",
                        kCls + prompt("0", 1) + kCls + prompt("0.5", 2) + kAbove + kCls +
                            prompt("0.5", 2) + kShort + kCls + prompt("0.5", 2) + kCls +
                            prompt("0.5", 2) + kCls + prompt("0.5", 2) + kCls,
                        {0.5f, 0.5f}},
        ProbabilityCase{"MalformedOutOfRangeOrAboveOne",
                        3,
                        "1.5x 0.75 0.5y 0.125 0.125",
                        kCls + prompt("0", 1) + kRange + kCls + prompt("0", 1) + kCls +
                            prompt("0.75", 2) + kAbove + kCls + prompt("0.75", 2) + kCls +
                            prompt("0.875", 3) + kCls,
                        {0.75f, 0.125f, 0.125f}},
        ProbabilityCase{"OneThenZeros",
                        3,
                        "1 0.1 0 0",
                        kCls + prompt("0", 1) + kCls + prompt("1", 2) + kAbove + kCls +
                            prompt("1", 2) + kCls + prompt("1", 3) + kCls,
                        {1.0f, 0.0f, 0.0f}}),
    CaseName());

// Equal parts typed as decimals add up to exactly 1, however far their single-precision
// values are from the decimals. The last event is asked with the sum of all the others,
// and every word typed for it is judged on that same sum, so a refused word is refused
// again each time it is typed.
struct LastEventCase {
  const char* name;
  int16_t numEve;
  const char* part;                   // typed for every event before the last
  const char* last;                   // the words typed for the last event
  const char* sumShown;               // on every prompt for the last event
  // Its size is also the expected number of key waits, so only refusals that wait for a key can be
  // listed.
  std::vector<std::string> refusals;  // the answer to each word but the accepted one
  // One value serves all events, so the accepted last word must be the same decimal as part.
  float stored;                       // the value of part, and of the accepted last word
};
void PrintTo(const LastEventCase& c, std::ostream* os) {
  *os << c.name;
}

class LastEvent : public testing::TestWithParam<LastEventCase> {};

TEST_P(LastEvent, EveryWordJudgedOnTheExactSum) {
  const LastEventCase& c = GetParam();
  std::string words;
  // Starting at 1 types the part numEve - 1 times: for ten events, nine times 0.1, leaving the
  // last event to the words in c.last.
  for (int i = 1; i < c.numEve; ++i) words += std::string(c.part) + " ";
  ScriptedConsole console(words + c.last);
  std::vector<float> eventi(50, -7.0f);
  insval(console, c.numEve, eventi.data());
  // The event number makes this prompt unique to the last event, so its first occurrence marks
  // where the checked portion of the transcript starts. The sums shown for earlier events are not
  // compared here.
  const std::string prompted = prompt(c.sumShown, c.numEve);
  std::string expected;
  // Each refused word must bring back the same prompt with the same sum, which shows that no
  // refused word was added to it.
  for (const std::string& refusal : c.refusals) expected += prompted + refusal + kCls;
  expected += prompted + kCls;
  const std::string& t = console.transcript;
  const size_t first = t.find(prompted);
  // Stops the test here, because substr with npos as its start would throw.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(t.substr(first), expected);
  // Counts the waits of the whole entry, so it also shows that the earlier events were accepted
  // without one.
  EXPECT_EQ(console.keyWaits, static_cast<int>(c.refusals.size()));
  EXPECT_EQ(console.wordsLeft(), 0u);
  for (int i = 0; i < c.numEve; ++i) EXPECT_EQ(eventi[i], c.stored) << "event " << i + 1;
}

// Nineteen times 0.05 is 0.95, so 0.0499999 leaves the sum at 0.9999999 and is short, while
// 0.0500001 makes 1.0000001 and is above. Adding the parts as floats could drift by more than
// these differences, which is why the cases use many equal parts.
INSTANTIATE_TEST_SUITE_P(
    Entry, LastEvent,
    testing::Values(LastEventCase{"TenTenths", 10, "0.1", "0.1", "0.9", {}, 0.1f},
                    LastEventCase{"Twenty", 20, "0.05", "0.05", "0.95", {}, 0.05f},
                    LastEventCase{"TwentyFive", 25, "0.04", "0.04", "0.96", {}, 0.04f},
                    LastEventCase{"Forty", 40, "0.025", "0.025", "0.975", {}, 0.025f},
                    LastEventCase{"Fifty", 50, "0.02", "0.02", "0.98", {}, 0.02f},
                    LastEventCase{"NineTenthsThenShortOfOneThenATenth",
                                  10,
                                  "0.1",
                                  "0.0999999 0.1",
                                  "0.9",
                                  {kShort},
                                  0.1f},
                    LastEventCase{"TwentiethsRefusedAlikeWhenTypedAgain",
                                  20,
                                  "0.05",
                                  "0.0499998 0.0499999 0.0499998 0.0500001 0.0500001 0.05",
                                  "0.95",
                                  {kShort, kShort, kShort, kAbove, kAbove},
                                  0.05f}),
    CaseName());

TEST(Insval2, PayoffsEventByEventMalformedAskedAgainAtOnce) {
  ScriptedConsole console("-3 abc 0 5. 2.75 +7. -99999999 999999999");
  // Zeroed at the start so that the cells outside the two events and three alternatives can be
  // checked at the end.
  std::array<std::array<float, 50>, 50> matrix{};
  insval2(console, 2, 3, matrix.data());
  // The clear comes after the payoff is typed, unlike the probability prompt, so it belongs to the
  // end of each question.
  const auto ask = [](int e, int a) {
    return "\n\n\tInserisci il valore\nEvento " + std::to_string(e) + " : Alternativa " +
           std::to_string(a) + " = " + kCls;
  };
  // Questions (1, 2) and (1, 3) appear twice because "abc" and "5." are refused; the same cell is
  // asked again at once and no message is written.
  EXPECT_EQ(console.transcript, kCls + ask(1, 1) + ask(1, 2) + ask(1, 2) + ask(1, 3) + ask(1, 3) +
                                    ask(2, 1) + ask(2, 2) + ask(2, 3));
  EXPECT_EQ(console.keyWaits, 0);
  EXPECT_EQ(matrix[0][0], -3.0f);
  EXPECT_EQ(matrix[0][1], 0.0f);
  EXPECT_EQ(matrix[0][2], 2.75f);
  EXPECT_EQ(matrix[1][0], 7.0f);
  // A float can't hold this number exactly: the literal and the stored value both round to
  // -100000000, and the next payoff likewise rounds to 1000000000.
  EXPECT_EQ(matrix[1][1], -99999999.0f);
  EXPECT_EQ(matrix[1][2], 999999999.0f);
  // The cell after the third alternative and the row after the second event must stay untouched.
  EXPECT_EQ(matrix[0][3], 0.0f);
  EXPECT_EQ(matrix[2][0], 0.0f);
}

TEST(Inserisci, FiftyEventsAndFiftyAlternatives) {
  std::string words = "50";
  // With 49 zeros the sum is still 0 at the last event, so the 1 that follows is the only word
  // that can complete it.
  for (int i = 0; i < 49; ++i) words += " 0";
  words += " 1 50";
  // Payoffs go event by event, so i % 50 is the alternative's index and each alternative pays the
  // same at every event. The fiftieth pays 49 throughout, hence a mean of 49 and a deviation of 0.
  for (int i = 0; i < 50 * 50; ++i) words += " " + std::to_string(i % 50);
  ScriptedConsole console(words);
  Scelta scelta;
  inserisci(console, scelta);
  EXPECT_EQ(scelta.numEve, 50);
  EXPECT_EQ(scelta.numAlt, 50);
  EXPECT_EQ(scelta.eventi[49], 1.0f);
  EXPECT_EQ(scelta.medie[49], 49.0f);
  EXPECT_EQ(console.keyWaits, 1) << "one wait at the end of the listing, however long";
  // With the key marker joined to the last alternative's line, the match also shows that the wait
  // comes after the complete listing.
  EXPECT_NE(console.screen().find("\n\n\tAlternativa 50 Media= 49 Scarto= 0" + kKey),
            std::string::npos);
}

}  // namespace
