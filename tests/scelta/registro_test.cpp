// scelta's results record: its files' bytes for the guide's example, the program's three
// answers in them as the dialogue printed them for every seed dialogue, and the criteria
// said not defined where infinite payoffs leave them so.
#include "scelta/registro.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/support/scripted_console.hpp"

namespace {

namespace fs = std::filesystem;

// Keeps each file's latest text; a discarded file goes away.
class MemorySink final : public ResultsSink {
 public:
  // Emptying the entry makes a rewritten file replace its old text. The entry exists from here on
  // even if nothing is added, so a count of 0 means the file was never begun or was discarded.
  void begin(std::string_view fileName) override {
    open_ = std::string(fileName);
    files[open_].clear();
  }
  // Goes to the file named by the latest begin, so it must be called between begin and end.
  void add(std::string_view text) override { files[open_] += text; }
  void end() override { open_.clear(); }
  // Erasing a name that isn't there does nothing, so a discard may come before the file was ever
  // written.
  void discard(std::string_view fileName) override { files.erase(std::string(fileName)); }
  void choiceDone() override { ++choices; }

  std::map<std::string, std::string> files;
  int choices = 0;

 private:
  std::string open_;
};

// A file's rows without the byte-order mark, each split at ';' (no field here is quoted).
std::vector<std::vector<std::string>> rowsOf(const std::string& text) {
  // The mark takes three bytes. On a shorter text, such as the empty one that files[] creates for
  // an absent name, the substr(3) below throws and ends the test.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text.substr(3));
  for (std::string line; std::getline(lines, line);) {
    // getline removes only the line feed, so the carriage return must still be there; it is
    // checked and then dropped to keep it out of the last field.
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, ';');) fields.push_back(field);
    // getline yields no field after a closing ';', so an empty last column has to be added by
    // hand: "7;inf;no;nessuna;" would otherwise give four fields instead of five.
    if (line.back() == ';') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

// The script need not end with the exit choice 4, since running out of words also ends the
// program.
std::string run(const std::string& words, MemorySink& sink) {
  ScriptedConsole console(words);
  runScelta(console, &sink);
  return console.transcript;
}

// The guide's example: three events, two alternatives; a maximum at level 2, a minimum at 1.
const char* const kGuide = "1 3 0.5 0.3 0.2 2 100 60 50 60 -20 40 2 2 3 1 4";

TEST(Registro, GuideExampleFiles) {
  MemorySink sink;
  run(kGuide, sink);
  // One for the problem entered and one for each of the two criteria runs; the exit choice doesn't
  // count.
  EXPECT_EQ(sink.choices, 3);
  EXPECT_EQ(sink.files.count("sensibilita.csv"), 0u);  // three events
  // Compared as raw text, not through rowsOf, to fix the mark, the decimal commas and the line
  // ends byte for byte.
  EXPECT_EQ(sink.files["eventi.csv"],
            "\xEF\xBB\xBF"
            "evento;probabilità\r\n1;0,5\r\n2;0,3\r\n3;0,2\r\n");
  // Alternative 1 has mean 0.5 * 100 + 0.3 * 50 - 0.2 * 20 = 61. Alternative 2 has mean 30 + 18 +
  // 8 = 56 and variance 8 + 4.8 + 51.2 = 64, so its deviation is 8 and its coefficient 8 / 56.
  EXPECT_EQ(rowsOf(sink.files["problema.csv"]),
            (std::vector<std::vector<std::string>>{
                {"alternativa", "evento 1", "evento 2", "evento 3", "valore atteso", "scarto",
                 "coefficiente di variazione"},
                {"1", "100", "50", "-20", "61", "45,923851", "0,7528500166095671"},
                {"2", "60", "60", "40", "56", "8", "0,14285714285714285"}}));
  EXPECT_EQ(
      rowsOf(sink.files["livelli.csv"]),
      (std::vector<std::vector<std::string>>{{"richiesta", "problema", "livello", "primo criterio",
                                              "secondo criterio", "terzo criterio"},
                                             {"1", "massimo", "2", "1", "2", "2"},
                                             {"2", "minimo", "1", "2", "2", "2"}}));
  // The last choice was the minimum: H1 = 100 - 120a, H2 = 60 - 20a meet at 0.4.
  EXPECT_EQ(rowsOf(sink.files["hurwicz.csv"]),
            (std::vector<std::vector<std::string>>{{"alfa da", "alfa a", "da incluso", "a incluso",
                                                    "alternativa", "valore da", "valore a"},
                                                   {"0", "0,4", "sì", "sì", "2", "60", "52"},
                                                   {"0,4", "1", "no", "sì", "1", "52", "-20"}}));
  // Alternative 2 is the answer up to level 7, which is its mean 56 divided by its deviation 8;
  // beyond that no alternative is left.
  EXPECT_EQ(rowsOf(sink.files["rischio.csv"]),
            (std::vector<std::vector<std::string>>{
                {"livello da", "livello a", "a incluso", "alternativa", "valore atteso"},
                {"0", "7", "sì", "2", "56"},
                {"7", "inf", "no", "nessuna", ""}}));
  // A header and nine criteria, worked out for the minimum because that was the last choice.
  const auto criteri = rowsOf(sink.files["criteri.csv"]);
  ASSERT_EQ(criteri.size(), 10u);
  EXPECT_EQ(criteri[3],
            (std::vector<std::string>{"terzo: caso peggiore (minimax)", "sì", "2", "60"}));
  EXPECT_EQ(criteri[4], (std::vector<std::string>{"ottimista (minimin)", "no", "1", "-20"}));
  // The lowest payoffs per event are 60, 50 and -20, so the regrets are 40, 0, 0 for alternative 1
  // and 0, 10, 60 for alternative 2. The smaller of the two maxima is 40.
  EXPECT_EQ(criteri[5], (std::vector<std::string>{"minimo rimpianto massimo", "no", "1", "40"}));
}

TEST(Registro, ANewProblemDiscardsTheCriteriaOfTheOld) {
  MemorySink sink;
  run("1 2 0.5 0.5 2 1 2 3 4 2 1 1 2 0.5 0.5 2 5 6 7 8", sink);
  // count is used because files[] would create the missing entry.
  EXPECT_EQ(sink.files.count("criteri.csv"), 0u);
  EXPECT_EQ(sink.files.count("livelli.csv"), 0u);
  EXPECT_EQ(sink.files.count("sensibilita.csv"), 0u);
  EXPECT_EQ(rowsOf(sink.files["problema.csv"])[1][1], "5");
}

TEST(Registro, TwoEventsGiveTheSensitivity) {
  MemorySink sink;
  // A1 100 and -20, A2 60 and 40, A3 90 and 0: A2 up to 4/7, A3 up to 2/3, then A1.
  run("1 2 0.5 0.5 3 100 60 90 -20 40 0 2 1", sink);
  // With p the probability of the first event, the means are 120p - 20, 20p + 40 and 90p. The last
  // two meet at p = 4/7, and the first overtakes 90p at p = 2/3.
  const auto rows = rowsOf(sink.files["sensibilita.csv"]);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "p da");
  EXPECT_EQ(rows[1][4], "2");
  EXPECT_EQ(rows[2][4], "3");
  EXPECT_EQ(rows[3][4], "1");
  EXPECT_EQ(rows[2][0], "0,5714285714285714");
  EXPECT_EQ(rows[2][2], "sì");  // the tie at 4/7 goes to the later alternative
  EXPECT_EQ(rows[3][0], "0,6666666666666666");
  EXPECT_EQ(rows[3][2], "no");
}

TEST(Registro, InfinitePayoffsLeaveCriteriaNotDefined) {
  Scelta scelta;
  scelta.numEve = 2;
  scelta.numAlt = 3;
  scelta.eventi = {0.5f, 0.5f};
  const float inf = std::numeric_limits<float>::infinity();
  scelta.matrix[0] = {inf, inf, 1};
  scelta.matrix[1] = {0, 1, 2};
  // Must run after the payoffs are set, because this test skips the dialogue and the record is
  // made from a problem whose statistics are already worked out.
  statistiche(scelta);
  scelta.n = 1;
  MemorySink sink;
  Registro registro{&sink, {}};
  ScriptedConsole console;
  // Kept in the dialogue's order, the problem first and then the criteria, since recording a
  // problem discards the criteria files of the one before.
  registraProblema(registro, scelta);
  registraCriteri(registro, scelta, Problema::massimo, {1, -1, 2});
  EXPECT_EQ(sink.files.count("hurwicz.csv"), 0u);
  // Two events would normally produce this file, so its absence here comes from the infinite
  // payoffs.
  EXPECT_EQ(sink.files.count("sensibilita.csv"), 0u);
  const auto criteri = rowsOf(sink.files["criteri.csv"]);
  // Row 0 is the header and rows 1 to 3 are the program's own criteria, so the check starts at the
  // first of the added ones.
  for (size_t row = 4; row < criteri.size(); ++row) {
    EXPECT_EQ(criteri[row][2], "non definito") << criteri[row][0];
  }
  // With two events column 5 is the coefficient of variation; each further event would move it one
  // place to the right.
  EXPECT_EQ(rowsOf(sink.files["problema.csv"])[1][5], "non definito");
}

// Every results screen of a transcript: the three alternatives it named ("nessuna" for the
// second criterion's "non si può dire niente").
std::vector<std::vector<std::string>> screensOf(const std::string& transcript) {
  // Group 3 holds the whole second answer and group 4 only its number, so group 4 is unmatched
  // when the program could not choose.
  static const std::regex screen(
      "\n\n\tProblema di (massimo|minimo)"
      "\n\nPer il primo criterio di scelta : Alternativa ([0-9]+)"
      "\n\nPer il secondo criterio di scelta (: Alternativa ([0-9]+)|non si può dire niente)"
      "\n\nPer il terzo criterio di scelta : Alternativa ([0-9]+)");
  std::vector<std::vector<std::string>> screens;
  for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), screen);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    // Group 3 is left out, and the missing number becomes the word used in the record, so a screen
    // can be compared with a row directly.
    screens.push_back({m[1], m[2], m[4].matched ? m[4].str() : "nessuna", m[5]});
  }
  return screens;
}

class Seeds : public testing::TestWithParam<std::string> {};

TEST_P(Seeds, ProgramsAnswersAreThoseTheDialoguePrintedWhichIsUnchanged) {
  std::ifstream in(fs::path(SCELTA_SEEDS) / GetParam(), std::ios::binary);
  ScriptedConsole console;
  // Each line of a seed is one word, passed on whole.
  for (std::string word; std::getline(in, word);) console.pushWord(word);
  // Copied before the first run, while no word has been read yet, so both runs get the same input.
  ScriptedConsole alone = console;
  MemorySink sink;
  runScelta(console, &sink);
  // The record changes nothing of the dialogue.
  runScelta(alone);
  EXPECT_EQ(console.transcript, alone.transcript);
  EXPECT_EQ(console.keyWaits, alone.keyWaits);
  // Only the choices since the last problem was entered are in the record.
  const size_t listed = console.transcript.rfind(" Media= ");
  // The listing written when a problem is entered contains " Media= ", so cutting at its last
  // occurrence drops the screens of earlier problems. Without any listing there are no screens to
  // compare.
  const auto screens =
      screensOf(listed == std::string::npos ? "" : console.transcript.substr(listed));
  if (screens.empty()) {
    EXPECT_EQ(sink.files.count("livelli.csv"), 0u);
    return;
  }
  const auto rows = rowsOf(sink.files["livelli.csv"]);
  // One row per screen under the header; stopping on a mismatch keeps the indexes below in range.
  ASSERT_EQ(rows.size(), screens.size() + 1);
  for (size_t k = 0; k < screens.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rows[k + 1][1], screens[k][0]);
    // Columns 3 onwards are the three answers. The request number and the level are skipped
    // because the screen pattern doesn't capture them.
    EXPECT_EQ((std::vector<std::string>(rows[k + 1].begin() + 3, rows[k + 1].end())),
              (std::vector<std::string>(screens[k].begin() + 1, screens[k].end())));
  }
  const auto criteri = rowsOf(sink.files["criteri.csv"]);
  // The criteria file describes only the latest choice, so it is compared with the last screen.
  // The + 1 skips the header in the rows and the problem's name in the screen.
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(criteri[c + 1][1], "sì");
    EXPECT_EQ(criteri[c + 1][2], screens.back()[c + 1]);
  }
}

std::vector<std::string> seeds() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SCELTA_SEEDS)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so sorting keeps the test order the same between runs.
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Corpus, Seeds, testing::ValuesIn(seeds()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so a seed file's name can have no extension or hyphen.
                           return info.param;
                         });

}  // namespace
