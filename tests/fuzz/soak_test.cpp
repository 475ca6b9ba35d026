// urna through thousands of random complete dialogues in one process: every one must end on
// the farewell with all its words read, and nothing may pile up on the heap between them.
#include "tests/fuzz/soak.hpp"

#include <set>
#include <string>
#include <vector>

#include "tests/support/no_screen.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/scripted_console.hpp"
#include "urna/urna.hpp"

namespace {

using soak::between;
using soak::chance;
using soak::pick;

// A population value as typed, and the number it stands for: halves and quarters of small
// whole numbers, so that two different words are never the same float.
std::string valueWord(std::mt19937& random, double& value) {
  const int quarters = between(random, -80, 80);
  value = quarters / 4.0;
  std::string word = std::to_string(quarters / 4);
  const int rest = std::abs(quarters % 4);
  if (quarters < 0 && quarters > -4) word = "-0";
  if (rest != 0) word += rest == 2 ? ".5" : (rest == 1 ? ".25" : ".75");
  if (quarters > 0 && chance(random, 20)) word = "+" + word;
  return word;
}

// Choice 1 with a few refused words on the way. Sizes stay small so that a soak of
// thousands of runs takes seconds; one run in fifty goes just past 900 samples.
void entry(std::mt19937& random, std::vector<std::string>& words) {
  while (chance(random, 30))
    words.push_back(pick<const char*>(random, {"2", "501", "abc", "3.", "5000000003", "-4"}));
  const bool large = chance(random, 2);
  const int bigN = large ? 31 : between(random, 3, 5);
  words.push_back(std::to_string(bigN) + (chance(random, 20) ? ".9" : ""));
  std::vector<std::string> typed;
  std::set<double> values;
  while (static_cast<int>(typed.size()) < bigN) {
    if (!typed.empty() && chance(random, 10)) words.push_back(typed[0]);  // already entered
    if (chance(random, 5)) words.push_back(pick<const char*>(random, {"1.2.3", "x", "1e3", "5."}));
    double value = 0;
    const std::string word = valueWord(random, value);
    if (!values.insert(value).second) continue;
    typed.push_back(word);
    words.push_back(word);
  }
  if (chance(random, 20)) words.push_back(std::to_string(bigN + 1));
  if (chance(random, 10)) words.push_back("1");
  words.push_back(std::to_string(large ? 2 : between(random, 2, std::min(bigN, 3))));
}

std::vector<std::string> randomDialogue(std::mt19937& random) {
  std::vector<std::string> words;
  for (int steps = between(random, 1, 8); steps-- > 0;) {
    // Most dialogues enter data first, so that the later choices have work to do.
    const bool enterFirst = words.empty() && chance(random, 70);
    switch (enterFirst ? 1 : between(random, 0, 4)) {
      case 0:
        words.push_back(pick<const char*>(
            random, {"0", "6", "-1", "abc", ".5", "2abc", "5.", "65537", "\x8a"}));
        break;
      case 1:
        words.push_back(pick<const char*>(random, {"1", "1.5", "+1", "+1."}));
        entry(random, words);
        break;
      case 2:
        words.push_back(pick<const char*>(random, {"2", "2.7", "+2"}));
        break;
      case 3:
        words.push_back(pick<const char*>(random, {"3", "+3", "3.01"}));
        break;
      default:
        words.push_back(pick<const char*>(random, {"4", "4.9"}));
        break;
    }
  }
  words.push_back(pick<const char*>(random, {"5", "+5.", "5.9"}));
  return words;
}

TEST(UrnaSoak, ThousandsOfDialoguesEndOnTheFarewellWithMemoryFlat) {
  const std::string farewell = texts::kUrnaFarewell + std::string(ScriptedConsole::kKey);
  soak::run(3000, [&](std::mt19937& random) {
    const std::vector<std::string> words = randomDialogue(random);
    ScriptedConsole console;
    for (const std::string& word : words) console.pushWord(word);
    ASSERT_EQ(runUrna(console, noScreen), 0);
    EXPECT_EQ(console.wordsLeft(), 0u);
    ASSERT_GE(console.transcript.size(), farewell.size());
    EXPECT_EQ(console.transcript.substr(console.transcript.size() - farewell.size()), farewell);
  });
}

}  // namespace
