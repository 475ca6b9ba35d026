// The sampling program's menu: refused tokens, refusals before the data exist, farewell.
#include <gtest/gtest.h>

#include "tests/support/no_screen.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/scripted_console.hpp"
#include "urna/urna.hpp"

namespace {

const std::string& kMenu = texts::kUrnaMenu;
const std::string kCls = ScriptedConsole::kClear;
const std::string kKey = ScriptedConsole::kKey;
const std::string kFarewell = kCls + texts::kUrnaFarewell + kKey;

// Plays a whole session from the script's words and returns the transcript, where clears and key
// waits appear as marks, so a test compares their order along with the text. Exit code 0 is
// expected even when the input runs out.
std::string run(const std::string& script) {
  ScriptedConsole console(script);
  EXPECT_EQ(runUrna(console, noScreen), 0);
  return console.transcript;
}

TEST(UrnaMenu, RefusedTokensShowTheMenuAgainAndNothingElse) {
  // The 5 after each token ends the session, so a refusal shows up as one extra menu with no key
  // wait. 65537 would become 1 if cut to 16 bits, and 5x begins with a valid choice; neither may
  // pass.
  for (const char* token :
       {"0", "6", "-1", "abc", ".5", "2abc", "5x", "5.", "65537", "5000000005"}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(run(std::string(token) + " 5"), kCls + kMenu + kCls + kMenu + kFarewell);
  }
}

TEST(UrnaMenu, FarewellOnFiveAndOnSignedFiveWithPoint) {
  EXPECT_EQ(run("5"), kCls + kMenu + kFarewell);
  EXPECT_EQ(run("+5."), kCls + kMenu + kFarewell);
  EXPECT_EQ(run("5.9"), kCls + kMenu + kFarewell);
}

TEST(UrnaMenu, SamplingBeforeValuesIsRefusedWithTwoKeyWaits) {
  const std::string refusal = "\n\n\tDEVI PRIMA INSERIRE I VALORI !!!" + kKey + kKey;
  EXPECT_EQ(run("2 5"),
            kCls + kMenu + "\n\tCampionamento bernulliano" + refusal + kCls + kMenu + kFarewell);
  // The fraction is dropped, so 2.7 is choice 2, and a leading plus is accepted.
  EXPECT_EQ(run("2.7 5"),
            kCls + kMenu + "\n\tCampionamento bernulliano" + refusal + kCls + kMenu + kFarewell);
  EXPECT_EQ(run("+3 5"),
            kCls + kMenu + "\n\tCampionamento in blocco" + refusal + kCls + kMenu + kFarewell);
}

TEST(UrnaMenu, GraphBeforeTablesIsRefusedWithOneKeyWait) {
  const std::string refusal = "\n\n\tDEVI PRIMA CALCOLARE LE FREQUENZE !!!" + kKey;
  EXPECT_EQ(run("4.9 5"), kCls + kMenu + refusal + kCls + kMenu + kFarewell);
  // After choice 1 alone the graph is still closed.
  const std::string afterEntry = run("1 3 1 2 3 2 4 5");
  // The script enters N = 3, the values 1 2 3 and n = 2, then asks for choice 4; the refusal must
  // follow the menu directly.
  EXPECT_NE(afterEntry.find(kMenu + refusal), std::string::npos);
}

TEST(UrnaMenu, EndOfInputEndsWithOneLineBreak) {
  EXPECT_EQ(run(""), kCls + kMenu + "\n");
  // Input stops after the first value, so the last five characters are the second prompt and the
  // closing line break.
  const std::string midEntry = run("1 3 1");
  EXPECT_EQ(midEntry.substr(midEntry.size() - 5), "n2: \n");
}

}  // namespace
