// The sampling program over pipes: the exact bytes of short runs, the end of input at each
// kind of prompt, and numbers read the same under any locale.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/urna_screens.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pipe_run.hpp"

namespace {

using namespace screens;

PipeResult runUrna(const std::string& input,
                   const std::vector<std::string>& locale = {"LC_ALL=C.UTF-8"}) {
  // The locale variables are the part that the accent tests vary; the default keeps the other runs
  // in UTF-8.
  PipeOptions options;
  options.env = childEnvironment(locale);
  return runPiped(URNA_BINARY, input, options);
}

// The 5 has no line break after it: a word cut off by the end of input still counts. The
// farewell's key wait must not hold up a piped run, and no line break is added after a normal end.
TEST(UrnaPiped, FarewellRunIsTheMenuThenTheFarewell) {
  const PipeResult run = runUrna("5");
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  EXPECT_EQ(run.out, kMenu + kFarewell);
  EXPECT_EQ(run.err, "");
}

struct AccentCase {
  const char* name;
  std::vector<std::string> locale;
  std::string e;  // the letter è as it must reach the terminal
  // Lets a failing test print the case's name instead of its raw bytes; as a friend it is found
  // through the argument's type.
  friend void PrintTo(const AccentCase& c, std::ostream* os) { *os << c.name; }
};

class UrnaPipedAccents : public testing::TestWithParam<AccentCase> {};

// The values go in as 2, 1, 3 and are listed in rising order; the variance divides by N, (1 + 0 +
// 1) / 3 = 0.666667. The screens of urna_screens.hpp are compared unchanged under each locale, so
// an accented letter added to them would need the replacement that the listing has.
TEST_P(UrnaPipedAccents, PopulationRunIsExactAndAccentsFollowTheLocale) {
  const std::string& e = GetParam().e;
  const PipeResult run = runUrna("1\n3\n2\n1\n3\n2\n5\n", GetParam().locale);
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  const std::string listing = kClear + "\n\nLa tua popolazione " + e +
                              " formata da ---> { 1 ; 2 ; 3 }" + "\n\nLa media " + e + " 2" +
                              "\nLa varianza " + e + " 0.666667";
  EXPECT_EQ(run.out, kMenu + kAskN + kAskValues + "\n\tn1: " + kAskValues +
                         "\n\tn2: " + kAskValues + "\n\tn3: " + askSampleSize("3") + listing +
                         kMenu + kFarewell);
}

// The cases fix the choice of encoding. The C and POSIX locales, or none, give UTF-8; a language
// without a codeset gives Latin-1; a codeset the program does not handle, such as ISO-8859-2,
// falls back to the code page. LC_ALL wins over LANG, and a modifier such as @euro does not
// disturb the codeset.
INSTANTIATE_TEST_SUITE_P(
    Locales, UrnaPipedAccents,
    testing::Values(AccentCase{"Utf8", {"LC_ALL=C.UTF-8"}, "\xc3\xa8"},
                    AccentCase{"Utf8FromLang", {"LANG=it_IT.UTF-8"}, "\xc3\xa8"},
                    AccentCase{"Latin1", {"LANG=it_IT.ISO-8859-1"}, "\xe8"},
                    AccentCase{"Latin9WithEuro", {"LC_ALL=it_IT.iso885915@euro"}, "\xe8"},
                    AccentCase{"Utf8InTheCLocale", {"LC_ALL=C"}, "\xc3\xa8"},
                    AccentCase{"Utf8InThePosixLocale", {"LANG=POSIX"}, "\xc3\xa8"},
                    AccentCase{"Utf8WithNoLocaleSet", {}, "\xc3\xa8"},
                    AccentCase{"Latin1WithNoCodeset", {"LANG=it_IT"}, "\xe8"},
                    AccentCase{"Latin1WithNoCodesetInEnglish", {"LANG=en_US"}, "\xe8"},
                    AccentCase{"Windows1252", {"LANG=it_IT.CP1252"}, "\xe8"},
                    AccentCase{"Windows1252SpeltOut", {"LC_ALL=it_IT.windows-1252"}, "\xe8"},
                    AccentCase{"CodePage", {"LANG=it_IT.IBM437"}, "\x8a"},
                    AccentCase{"CodePageForAnUnknownCodeset", {"LANG=pl_PL.ISO-8859-2"}, "\x8a"},
                    AccentCase{"LcAllOverLang", {"LC_ALL=it_IT.IBM437", "LANG=C.UTF-8"}, "\x8a"}),
    CaseName());

// Both directions are checked under a locale whose decimal sign is the comma: 1.5 is read with its
// point, and the mean, 7.5 / 3 = 2.5, is written with one.
TEST(UrnaPiped, NumbersDoNotFollowAnItalianLocale) {
  const PipeResult run = runUrna("1 3 1.5 2.5 3.5 2 5", {"LC_ALL=it_IT.UTF-8"});
  EXPECT_TRUE(run.exitedWith(0)) << run.status;
  EXPECT_NE(run.out.find("{ 1.5 ; 2.5 ; 3.5 }"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("La media \xc3\xa8 2.5"), std::string::npos) << run.out;
}

struct EndCase {
  const char* name;
  std::string input;
  std::string lastScreen;  // what the output ends with, before the one line break
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class UrnaPipedEnd : public testing::TestWithParam<EndCase> {};

TEST_P(UrnaPipedEnd, EndOfInputEndsAtOnceWithOneLineBreak) {
  const PipeResult run = runUrna(GetParam().input);
  // A program that kept asking after the end of input would show up here as a timeout, so the
  // message tells it apart from a wrong status.
  EXPECT_TRUE(run.exitedWith(0)) << "status " << run.status << (run.timedOut ? ", timed out" : "");
  const std::string ending = GetParam().lastScreen + "\n";
  // The sizes are unsigned: with a shorter output the subtraction below would wrap around and
  // substr would throw.
  ASSERT_GE(run.out.size(), ending.size());
  // Comparing the tail also catches a second line break, which would shift the screen by one byte.
  EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending);
}

// Each input stops at a different prompt. In AtNAfterRefusals 2 and 501 are out of range and x is
// no number, so the question stands four times, once at first and once after each refusal. In the
// last case 5x is not taken as choice 5: the menu after the listing is followed by another one.
INSTANTIATE_TEST_SUITE_P(
    Prompts, UrnaPipedEnd,
    testing::Values(EndCase{"NothingAtAll", "", kMenu}, EndCase{"AtN", "1", kMenu + kAskN},
                    EndCase{"AtNAfterRefusals", "1 2 501 x", kAskN + kAskN + kAskN + kAskN},
                    EndCase{"AtAValue", "1 3 2 1", kAskValues + "\n\tn3: "},
                    EndCase{"AtADuplicateValue", "1 3 2 2",
                            "\n\tn2:    Dato gi\xc3\xa0 inserito!\n\tn2: "},
                    EndCase{"AtTheSampleSize", "1\n3\n2\n1\n3\n", askSampleSize("3")},
                    EndCase{"AtTheMenuAfterTheListing", "1 3 2 1 3 2", "0.666667" + kMenu},
                    EndCase{"AtTheMenuAfterARefusal", "4", kMenu + kRefuseGraph + kMenu},
                    EndCase{"InsideAWordWithoutLineBreak", "1 3 2 1 3 2 5x", kMenu + kMenu}),
    CaseName());

}  // namespace
