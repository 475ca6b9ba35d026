// The fuzz harness itself: how bytes become words, that the run checks catch the faults
// they are there for, and where urna's work guard ends an input.
#include "tests/fuzz/drive.hpp"

#include <gtest/gtest.h>

#include "tests/support/case_names.hpp"

namespace {

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> words;
  // GoogleTest picks this overload by argument type, so a case is shown by its name rather than by
  // its contents.
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, GivesWordsAsTheyAre) {
  EXPECT_EQ(splitWords(GetParam().bytes), GetParam().words);
}

// A line feed closes a word, and another begins only if bytes follow: "1\n5\n" leaves the scan at
// offset 4, its size, so no empty third word appears, while "\n\n5" gives two empty words first.
// The NUL case passes its length, 5, because a string built from the bare literal would stop after
// "1 2".
INSTANTIATE_TEST_SUITE_P(
    Inputs, SplitTable,
    testing::Values(SplitCase{"Nothing", "", {}}, SplitCase{"OneWord", "5", {"5"}},
                    SplitCase{"FinalLineFeedEndsTheWord", "1\n5\n", {"1", "5"}},
                    SplitCase{"EmptyWords", "\n\n5", {"", "", "5"}},
                    SplitCase{
                        "SpacesAndZerosStay", std::string("1 2\0x", 5), {std::string("1 2\0x", 5)}},
                    SplitCase{"LongWord", std::string(5000, '7'), {std::string(5000, '7')}}),
    CaseName());

const char* kBye = "\nbye";

// A well-behaved program: reads words until "q", then says goodbye and waits for a key.
int polite(Console& console) {
  for (;;) {
    const auto word = console.readWord();
    if (!word) {
      console.write("\n");
      return 0;
    }
    if (*word == "q") break;
    console.write("ok ");
  }
  console.write(kBye);
  // With "a\nq" no word is left here, so the wait fails and this is the one line break allowed
  // after the end. With "a\nq\nmore" the unread word makes the wait succeed, and the run is judged
  // on its farewell instead.
  if (!console.waitKey()) console.write("\n");
  return 0;
}

struct FaultCase {
  const char* name;
  // A plain function pointer, which the lambdas below convert to because they capture nothing.
  int (*program)(Console&);
  std::string bytes;
  std::string fault;  // empty: no fault
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class FaultTable : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTable, IsReported) {
  EXPECT_EQ(driveDialogue(GetParam().bytes, GetParam().program, kBye), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FaultTable,
    testing::Values(FaultCase{"LeavesOnItsFarewell", polite, "a\nq\nmore", ""},
                    FaultCase{"EndsAtEndOfInput", polite, "a\nb", ""},
                    FaultCase{"EndsDuringTheLastKeyWait", polite, "a\nq", ""},
                    FaultCase{"AsksAgainAndAgain",
                              [](Console& c) -> int {
                                // The first refused read only marks the end; 1000 more are
                                // tolerated and the next one throws, which is the way out of this
                                // loop.
                                for (;;) c.readWord();
                              },
                              "a", "asks for input again and again after the input has ended"},
                    FaultCase{"WaitsForKeysForever",
                              [](Console& c) -> int {
                                // A key wait succeeds without using up a word, so this loop would
                                // never stop while one was left: the input has to be empty.
                                for (;;) c.waitKey();
                              },
                              "", "asks for input again and again after the input has ended"},
                    FaultCase{"TalksOnAfterTheEnd",
                              [](Console& c) {
                                while (c.readWord()) {
                                }
                                c.write("\n\n");
                                return 0;
                              },
                              "a", "wrote more than one line break after the end of input"},
                    FaultCase{"StopsEarly",
                              [](Console& c) {
                                // Takes "a" and leaves "b", so the input has not ended and the
                                // still empty screen is compared with the farewell.
                                c.readWord();
                                return 0;
                              },
                              "a\nb", "stopped before the end of input, and not on its farewell"},
                    FaultCase{"FailsItsStatus", [](Console&) { return 3; }, "", "exit status 3"},
                    FaultCase{"WritesBrokenText",
                              [](Console& c) {
                                // 0xC3 announces a two-byte character, but "(" is 0x28, not a
                                // continuation byte. The console records the fault without
                                // stopping the program, so polite still returns 0 and the recorded
                                // fault becomes the result.
                                c.write("\xC3(");
                                return polite(c);
                              },
                              "", "a text that is not UTF-8: \xC3("},
                    FaultCase{"LetsAnExceptionOut",
                              [](Console&) -> int { throw std::length_error("too long"); }, "",
                              "an exception left the program: too long"}),
    CaseName());

// The guard knows a prompt by the last characters of the screen, so both texts must end exactly as
// it expects.
const char* kMenuCue = "\n\t5.esci\n\tscelta: ";
// N comes from the three characters after "2<n<": here "8", a line feed and a tab, which atoi
// reads as 8.
const char* kSizeOf8 = "\n\n\tInserisci n (la dimensione dei campioni)\n\tNB: 2<n<8\n\tn: ";

TEST(UrnaGuard, EndsTheInputAtAChoiceBeyondTheBudget) {
  UrnaGuard guard;
  EXPECT_TRUE(guard(kMenuCue, "2"));  // no population yet: refused by the program, costs nothing
  EXPECT_TRUE(guard(kSizeOf8, "9"));  // refused by the prompt
  EXPECT_TRUE(guard(kSizeOf8, "8"));
  EXPECT_TRUE(guard(kMenuCue, "3"));     // C(8, 8) = 1
  EXPECT_FALSE(guard(kMenuCue, "2.5"));  // 8^8 = 16777216, all enumerated
  EXPECT_TRUE(guard(kMenuCue, "2x"));    // refused by the menu
}

TEST(UrnaGuard, LetsCountsBeyondTheProgramsLimitThrough) {
  UrnaGuard guard;
  EXPECT_TRUE(guard("\n\tNB: 2<n<9\n\tn: ", "9"));
  // The product passes 16777216 at 9^8 = 43046721 and the count stops there; nothing is added to
  // the work spent.
  EXPECT_TRUE(guard(kMenuCue, "2"));  // 9^9 is refused at once
  EXPECT_TRUE(guard(kMenuCue, "3"));
}

TEST(UrnaGuard, CountsTheWorkOfAllChoicesTogether) {
  UrnaGuard guard;
  // The lower bound is inclusive for the guard, whatever the note says, so n = 2 is taken with N =
  // 40.
  EXPECT_TRUE(guard("\n\tNB: 2<n<40\n\tn: ", "2"));
  EXPECT_TRUE(guard(kMenuCue, "2"));  // 1600
  EXPECT_TRUE(guard(kMenuCue, "3"));  // 780 more
  EXPECT_TRUE(guard(kMenuCue, "3"));
  EXPECT_TRUE(guard(kMenuCue, "3"));  // 3940 in all
  EXPECT_FALSE(guard.refused());
  EXPECT_FALSE(guard(kMenuCue, "3"));  // 4720 would be beyond 4096
  EXPECT_TRUE(guard.refused());
}

}  // namespace
