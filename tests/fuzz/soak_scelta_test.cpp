// scelta through thousands of random complete dialogues in one process: every one must end
// on the farewell with all its words read, and nothing may pile up on the heap between them.
#include <cstdio>
#include <string>
#include <vector>

#include "scelta/scelta.hpp"
#include "tests/fuzz/soak.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/scripted_console.hpp"

namespace {

using soak::between;
using soak::chance;
using soak::pick;

// Probabilities in sixteenths: exact in a float, so their running sum reaches 1 exactly.
void probabilities(std::mt19937& random, int events, std::vector<std::string>& words) {
  int left = 16;
  for (int e = 0; e < events; ++e) {
    // The last event takes whatever is left, so the parts add up to 16: three events may get 5, 0
    // and 11.
    const int part = e == events - 1 ? left : between(random, 0, left);
    left -= part;
    // An extra word outside 0 to 1, or no number at all, goes before the valid one, which must
    // still be read for the same event.
    if (chance(random, 15)) words.push_back(pick<const char*>(random, {"1.5", "-0.5", "x"}));
    char word[16];
    // Four decimals are enough to write any sixteenth exactly, as 1/16 is 0.0625.
    std::snprintf(word, sizeof word, "%.4f", part / 16.0);
    words.push_back(word);
  }
}

void entry(std::mt19937& random, std::vector<std::string>& words) {
  // 65538 is 65536 + 2, so it would pass for a valid count of 2 if it were cut to 16 bits before
  // the range check.
  if (chance(random, 20)) words.push_back(pick<const char*>(random, {"1", "51", "65538", "x"}));
  const int events = between(random, 2, 5);
  words.push_back(std::to_string(events));
  probabilities(random, events, words);
  if (chance(random, 20)) words.push_back(pick<const char*>(random, {"1", "51", "x"}));
  const int alternatives = between(random, 2, 5);
  words.push_back(std::to_string(alternatives));
  for (int i = 0; i < events * alternatives; ++i) {
    if (chance(random, 5)) words.push_back("abc");
    // Unlike "abc" above, these unusual numbers replace the value instead of preceding it, so each
    // must be accepted as one of the events * alternatives values.
    words.push_back(chance(random, 5) ? pick<const char*>(random, {"-99999999", "2.75", "+0."})
                                      : std::to_string(between(random, -100, 100)));
  }
}

std::vector<std::string> randomDialogue(std::mt19937& random) {
  std::vector<std::string> words;
  bool entered = false;
  for (int steps = between(random, 1, 6); steps-- > 0;) {
    // Most dialogues enter data first, so that the later choices have work to do.
    const bool enterFirst = words.empty() && chance(random, 70);
    // Choices 2 and 3 of the draw both reach the default branch, giving it half of the unforced
    // steps.
    switch (enterFirst ? 1 : between(random, 0, 3)) {
      case 0:
        words.push_back(pick<const char*>(random, {"0", "5", "-1", "abc", "2x", "65537", "0.5"}));
        break;
      case 1:
        words.push_back(pick<const char*>(random, {"1", "1.9"}));
        entry(random, words);
        entered = true;
        break;
      default:
        words.push_back(pick<const char*>(random, {"2", "2.5", "3", "3.9"}));
        // Without data the choice is expected to ask nothing more, so any further word would be
        // read by the menu.
        if (!entered) break;
        while (chance(random, 30))
          words.push_back(pick<const char*>(random, {"0", "-2", "abc", "2x"}));
        words.push_back(pick<const char*>(random, {"1", "2", "0.5", "+3"}));
        break;
    }
  }
  words.push_back(pick<const char*>(random, {"4", "4.7"}));
  return words;
}

TEST(SceltaSoak, ThousandsOfDialoguesEndOnTheFarewellWithMemoryFlat) {
  const std::string farewell = texts::kSceltaFarewell + std::string(ScriptedConsole::kKey);
  soak::run(3000, [&](std::mt19937& random) {
    const std::vector<std::string> words = randomDialogue(random);
    ScriptedConsole console;
    for (const std::string& word : words) console.pushWord(word);
    ASSERT_EQ(runScelta(console), 0);
    EXPECT_EQ(console.wordsLeft(), 0u);
    // The sizes are unsigned: with a shorter transcript the subtraction below would wrap round and
    // substr would throw.
    ASSERT_GE(console.transcript.size(), farewell.size());
    EXPECT_EQ(console.transcript.substr(console.transcript.size() - farewell.size()), farewell);
  });
}

}  // namespace
