// Choice 1 of the sampling program: the prompts, duplicates, sorting and the statistics.
#include <gtest/gtest.h>

#include "tests/support/scripted_console.hpp"
#include "urna/urna.hpp"

namespace {

const std::string kCls = ScriptedConsole::kClear;
const std::string kKey = ScriptedConsole::kKey;

// Runs choice 1 alone on the given words.
Urna enter(const std::string& script, ScriptedConsole& console) {
  console.feed(script);
  Urna urna;
  inserisci(console, urna);
  return urna;
}

TEST(Inserisci, ListsSortedPopulationWithMeanAndVariance) {
  ScriptedConsole console;
  // The words are N = 3, the values 3 1 2, then n = 2. The squared deviations 1, 0 and 1 are
  // divided by N, not N - 1, which gives 0.666667.
  const Urna urna = enter("3 3 1 2 2", console);
  EXPECT_EQ(console.screen(),
            "\n\nLa tua popolazione è formata da ---> { 1 ; 2 ; 3 }\n\nLa media è 2"
            "\nLa varianza è 0.666667" +
                kKey);
  // This flag marks the population as entered.
  EXPECT_EQ(urna.ins, 1);
  EXPECT_EQ(urna.m, 3);
  EXPECT_EQ(urna.n, 2);
  EXPECT_EQ(console.keyWaits, 1);
  EXPECT_EQ(console.wordsLeft(), 0u);
}

TEST(Inserisci, WholeDialogueOfTheThreePrompts) {
  ScriptedConsole console;
  enter("3 1 2 3 3", console);
  const std::string value =
      "\n\n\tInserisci n (il valore dei dati della popolazione)"
      "\n\tNB: devono essere tutti valori diversi ";
  // The transcript is cut where the listing starts, leaving the prompts alone. A clear comes
  // before each prompt and another after the last answer.
  EXPECT_EQ(
      console.transcript.substr(0, console.transcript.find("\n\nLa tua")),
      kCls + "\n\n\tInserisci N (il numero di dati nella popolazione)\n\tNB: 3<N<500 \n\tN: " +
          kCls + value + "\n\tn1: " + kCls + value + "\n\tn2: " + kCls + value + "\n\tn3: " + kCls +
          "\n\n\tInserisci n (la dimensione dei campioni)\n\tNB: 2<n<3\n\tn: " + kCls);
}

TEST(Inserisci, NegativeAndFractionalValuesSortByValue) {
  ScriptedConsole console;
  // The sum 0.75 over 3 values gives the mean 0.25; the line break in the expected text rules out
  // further digits.
  enter("3 2 -1.5 0.25 2", console);
  EXPECT_NE(console.screen().find("{ -1.5 ; 0.25 ; 2 }"), std::string::npos);
  EXPECT_NE(console.screen().find("La media è 0.25\n"), std::string::npos);
}

TEST(Inserisci, FloatShowsItsExactValue) {
  ScriptedConsole console;
  // The float nearest to 123.456 is about 123.45600128, so six decimals show a final 1.
  enter("3 123.456 1 2 2", console);
  EXPECT_NE(console.screen().find("{ 1 ; 2 ; 123.456001 }"), std::string::npos);
}

TEST(Insval, DuplicatesAreRefusedWithMessageMalformedSilently) {
  struct Case {
    const char* name;
    const char* words;  // the first value, then attempts at the second
    int duplicateMessages;
    float accepted;
  };
  // A refused word still gets the duplicate message when the number read from it equals the first
  // value: 5x reads as 5 and abc as 0. 7x differs from 5 and 1e39 is beyond float range, so both
  // are refused silently. 123456789 and 123456790 meet in the same float, 123456792, because
  // floats of that size are 8 apart.
  for (const Case c :
       {Case{"Same", "5 5 6", 1, 6}, Case{"ZeroPoint", "5 5.0 6", 1, 6},
        Case{"Signed", "5 +5 6", 1, 6}, Case{"MalformedEqual", "5 5x 6", 1, 6},
        Case{"NoNumberIsZero", "0 abc 6", 1, 6}, Case{"NegativeZero", "0 -0 6", 1, 6},
        Case{"MalformedOther", "5 7x 6", 0, 6}, Case{"Huge", "5 1e39 6", 0, 6},
        Case{"NineDigitNeighbours", "123456789 123456790 6", 1, 6},
        Case{"LongWordEqual", "5 5.00000000000 6", 1, 6}}) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console(c.words);
    float pop[500] = {};
    pop[0] = insval(console, 0, pop);
    // Dropping the output of the first value leaves the counts below to the second one alone.
    console.transcript.clear();
    console.clears = 0;
    EXPECT_EQ(insval(console, 1, pop), c.accepted);
    int messages = 0;
    for (size_t at = 0;
         (at = console.transcript.find("   Dato già inserito!", at)) != std::string::npos; ++at) {
      ++messages;
    }
    EXPECT_EQ(messages, c.duplicateMessages);
    EXPECT_EQ(console.clears, 1) << "refusals write the prompt again below, without clearing";
    EXPECT_EQ(console.keyWaits, 0);
  }
}

TEST(Insval, RefusedAttemptsStayOnScreen) {
  ScriptedConsole console("5 5 x 6");
  float pop[500] = {};
  pop[0] = insval(console, 0, pop);
  console.transcript.clear();
  insval(console, 1, pop);
  // The repeated 5 brings the message and a new prompt, x just a new prompt. Index 1 is shown as
  // n2.
  EXPECT_EQ(console.transcript,
            kCls +
                "\n\n\tInserisci n (il valore dei dati della popolazione)"
                "\n\tNB: devono essere tutti valori diversi \n\tn2:    Dato già inserito!"
                "\n\tn2: \n\tn2: ");
}

TEST(InsN, NoteShowsNAndBothBoundsAreAccepted) {
  ScriptedConsole console("8 1 7");
  EXPECT_EQ(insN(console, 7), 7);
  EXPECT_EQ(console.screen(), "\n\n\tInserisci n (la dimensione dei campioni)\n\tNB: 2<n<7\n\tn: ");
  // Unlike insval, insN clears the screen for each attempt: 8 and 1 are refused, 7 is taken.
  EXPECT_EQ(console.clears, 3);
  ScriptedConsole low("2");
  EXPECT_EQ(insN(low, 7), 2);
}

TEST(InsM, BoundsAndTruncation) {
  // 2.99 is truncated to 2 and so stays below the minimum, while 3.99 becomes 3 and is accepted.
  // 65539 would be 3 if cut to 16 bits, yet it is refused. Eight attempts make eight clears.
  ScriptedConsole console("2 501 -5 0 2.99 5. 65539 3.99");
  EXPECT_EQ(insM(console), 3);
  EXPECT_EQ(console.clears, 8);
}

TEST(Ordina, SortsAscendingWithoutTouchingTheRest) {
  float values[6] = {3, -1, 2, 0.5f, -7, 99};
  ordina(values, 5);
  EXPECT_EQ(std::vector<float>(values, values + 6), (std::vector<float>{-7, -1, 0.5f, 2, 3, 99}));
}

TEST(Inserisci, AllFiveHundredValuesAreAsked) {
  // The values are entered from 500 down to 1, so sorting has to reverse them; their mean is 501 /
  // 2 = 250.5, exact in a float.
  std::string script = "500";
  for (int i = 500; i >= 1; --i) script += " " + std::to_string(i);
  script += " 2";
  ScriptedConsole console;
  const Urna urna = enter(script, console);
  EXPECT_NE(console.transcript.find("\n\tn500: "), std::string::npos);
  EXPECT_EQ(urna.pop[0], 1);
  EXPECT_EQ(urna.pop[499], 500);
  EXPECT_EQ(urna.uM, 250.5f);
}

}  // namespace
