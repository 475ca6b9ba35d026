// The real decision program: the exact bytes of a piped run, the end of input half way
// through a problem, and a full run on a terminal with every key wait counted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

#include "common/console/escapes.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pipe_run.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/pty_session.hpp"

namespace {

const std::string kCls = esc::kClearScreen;
const std::string kMenu = kCls + texts::kSceltaMenu;

std::string probability(const std::string& somma, int e) {
  return "\n\n\tInserisci la probabilità degli eventi\n\nSomma delle probabilità = " + somma +
         "\n\tp(" + std::to_string(e) + "): ";
}

std::string payoff(int e, int a) {
  return "\n\n\tInserisci il valore\nEvento " + std::to_string(e) + " : Alternativa " +
         std::to_string(a) + " = " + kCls;
}

PipeResult runScelta(const std::string& input,
                     const std::vector<std::string>& locale = {"LC_ALL=C.UTF-8"}) {
  PipeOptions options;
  options.env = childEnvironment(locale);
  return runPiped(SCELTA_BINARY, input, options);
}

TEST(SceltaPiped, ShortRunWritesExactlyTheseBytes) {
  const PipeResult run = runScelta("3 1 2 0.5 0.5\n2 10 15 20 15\n2 0 1\n4\n");
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  const std::string count = "\n\tNB: 2<N<50 \n\tN: ";
  const std::string expected =
      kMenu + "\nDevi prima inserire gli eventi e le alterantive" + kMenu + kCls +
      "\n\n\tInserisci il numero degli eventi" + count + kCls + probability("0", 1) + kCls +
      probability("0.5", 2) + kCls + kCls + "\n\n\tInserisci quante alternative stai studiando" +
      count + kCls + payoff(1, 1) + payoff(1, 2) + payoff(2, 1) + payoff(2, 2) +
      "\n\n\tAlternativa 1 Media= 15 Scarto= 5\n\n\tAlternativa 2 Media= 15 Scarto= 0" + kMenu +
      "\n\tInserisci il livello massimo di rischio \nIl livello deve essere maggiore di 0"
      "\n\tInserisci il livello massimo di rischio " +
      kCls +
      "\n\n\tProblema di massimo\n\nPer il primo criterio di scelta : Alternativa 2"
      "\n\nPer il secondo criterio di scelta : Alternativa 2"
      "\n\nPer il terzo criterio di scelta : Alternativa 2" +
      kMenu + "\n\tGrazie e Arrivederci";
  EXPECT_EQ(run.out, expected);
}

struct AccentCase {
  const char* name;
  std::vector<std::string> locale;
  std::string a;  // the letter à as it must reach the terminal
  friend void PrintTo(const AccentCase& c, std::ostream* os) { *os << c.name; }
};

class SceltaPipedAccents : public testing::TestWithParam<AccentCase> {};

TEST_P(SceltaPipedAccents, MenuIsExactAndAccentsFollowTheLocale) {
  const PipeResult run = runScelta("4\n", GetParam().locale);
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  std::string menu = kMenu;
  menu.replace(menu.find("\xc3\xa0"), 2, GetParam().a);
  EXPECT_EQ(run.out, menu + "\n\tGrazie e Arrivederci");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SceltaPipedAccents,
    testing::Values(AccentCase{"Utf8", {"LANG=it_IT.UTF-8"}, "\xc3\xa0"},
                    AccentCase{"Utf8WithNoLocaleSet", {}, "\xc3\xa0"},
                    AccentCase{"Latin1", {"LANG=it_IT.ISO-8859-1"}, "\xe0"},
                    AccentCase{"Latin1WithNoCodeset", {"LANG=it_IT"}, "\xe0"},
                    AccentCase{"Latin1WithNoCodesetInEnglish", {"LC_ALL=en_US"}, "\xe0"},
                    AccentCase{"Windows1252", {"LANG=it_IT.CP1252"}, "\xe0"},
                    AccentCase{"Windows1252SpeltOut", {"LC_CTYPE=it_IT.Windows-1252"}, "\xe0"},
                    AccentCase{"CodePage", {"LANG=it_IT.IBM437"}, "\x85"},
                    AccentCase{"CodePageForAnUnknownCodeset", {"LANG=pl_PL.ISO-8859-2"}, "\x85"}),
    CaseName());

TEST(SceltaPiped, InputEndingMidProblemEndsWithOneLineBreak) {
  const PipeResult run = runScelta("1 2 0.5");
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  EXPECT_EQ(run.out, kMenu + kCls + "\n\n\tInserisci il numero degli eventi\n\tNB: 2<N<50 \n\tN: " +
                         kCls + probability("0", 1) + kCls + probability("0.5", 2) + "\n");
}

// Twenty events of 0.05 each, typed as they are written on paper, add up to 1: every one is
// taken at once, and each prompt shows the sum of those before it.
TEST(SceltaPiped, TwentyEqualProbabilitiesAreAccepted) {
  std::string input = "1 20";
  for (int e = 0; e < 20; ++e) input += " 0.05";
  input += " 2";
  for (int e = 0; e < 20; ++e) input += " 10 20";
  const PipeResult run = runScelta(input + " 2 1 4\n");
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  const char* const sums[] = {"0",    "0.05", "0.1",  "0.15", "0.2",  "0.25", "0.3",
                              "0.35", "0.4",  "0.45", "0.5",  "0.55", "0.6",  "0.65",
                              "0.7",  "0.75", "0.8",  "0.85", "0.9",  "0.95"};
  std::string prompts;
  for (int e = 0; e < 20; ++e) prompts += kCls + probability(sums[e], e + 1);
  const std::string entered = prompts + kCls + kCls + "\n\n\tInserisci quante alternative";
  EXPECT_NE(run.out.find(entered), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(payoff(20, 2) +
                         "\n\n\tAlternativa 1 Media= 10 Scarto= 0"
                         "\n\n\tAlternativa 2 Media= 20 Scarto= 0" +
                         kMenu),
            std::string::npos);
  EXPECT_EQ(run.out.find("Reinseri"), std::string::npos) << "no probability refused";
  EXPECT_NE(run.out.find("Per il terzo criterio di scelta : Alternativa 2" + kMenu +
                         "\n\tGrazie e Arrivederci"),
            std::string::npos);
}

// On a terminal: each stage's words are typed, then the program must stand in exactly the
// expected number of key waits, each answered by one key, before it asks for a word again.
TEST(SceltaTerminal, FullRunWaitsForEveryKeyItShould) {
  PtyOptions options;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  PtySession pty(SCELTA_BINARY, options);

  struct Stage {
    const char* words;
    const char* marker;  // the last text written before the key waits
    int keyWaits;
  };
  const Stage stages[] = {
      {"2\n", "alterantive", 1},                      // refused before any problem
      {"1 2 0.3 0.6\n", "probabilit\xc3\xa0!!!", 1},  // the sum does not reach 1
      {"0.7 2 10 15 20 15\n", "Scarto= 0", 1},        // the listing
      {"3 -2\n", "maggiore di 0", 1},                 // a level not above 0
      {"1\n", "Alternativa 2", 1},                    // the results
      {"4\n", "Arrivederci", 1},                      // the farewell
  };
  // A key wait too many leaves the program deaf to the next stage's words (or, after the
  // farewell, running): both fail below.
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.words);
    ASSERT_TRUE(pty.waitForMode(lineMode)) << "not asking for a word";
    pty.type(stage.words);
    ASSERT_TRUE(pty.expect(stage.marker));
    for (int k = 0; k < stage.keyWaits; ++k) {
      ASSERT_TRUE(pty.waitForMode(keyWaitMode)) << "missing key wait " << k + 1;
      pty.type(" ");
    }
  }
  const auto status = pty.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running after the farewell's key";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(sameMode(pty.mode(), pty.initialMode()));
}

}  // namespace
