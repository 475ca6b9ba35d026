// Which character set each locale name means, in which order the variables count, and the
// code page 437 and ISO-8859-1 forms of the programs' accented texts.
#include "common/text/charset.hpp"

#include <gtest/gtest.h>

#include "tests/support/case_names.hpp"

namespace {

// Checks two steps that together decide how accented text reaches a console: localeCharset picks a
// character set from three locale variables, and toCharset turns UTF-8 text into that set's bytes.
// The first is driven by a table of cases, each run as its own test; the second by direct
// comparisons for code page 437 and Latin-1, including text that cannot be converted. The tests
// share no state, so their order does not matter.
struct LocaleCase {
  const char* name;
  // The three variables stand in order of precedence, and nullptr means the variable is not set.
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  Charset charset;
  // GoogleTest finds this by argument lookup and prints the case's name on a failure instead of
  // the bytes of the struct.
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class LocaleTable : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTable, TellsTheCharacterSet) {
  const LocaleCase& c = GetParam();
  EXPECT_EQ(localeCharset(c.lcAll, c.lcCtype, c.lang), c.charset);
}

// Expected when no variable is set, when the deciding one is C or POSIX, and when its codeset is
// UTF-8 in either case, with or without the dash.
constexpr Charset kUtf8 = Charset::Utf8;
// Expected for a locale that names no codeset, such as it_IT, and also for ISO-8859-15 and
// Windows-1252, which share the byte values of the accented letters used here.
constexpr Charset kLatin1 = Charset::Latin1;
// The fallback for any other named codeset in the table, even one unrelated to code page 437, such
// as KOI8-R or ASCII.
constexpr Charset kCp437 = Charset::CodePage437;

// The first variable that is neither null nor empty decides alone. "C" in LC_ALL therefore gives
// UTF-8 over a Latin-1 LANG, and "it_IT" there gives Latin-1 without borrowing the codeset of
// LANG. ISO-8859-10 guards against matching ISO-8859-1 by its first characters.
INSTANTIATE_TEST_SUITE_P(
    Variables, LocaleTable,
    testing::Values(
        LocaleCase{"NoneSet", nullptr, nullptr, nullptr, kUtf8},
        LocaleCase{"CLocale", nullptr, nullptr, "C", kUtf8},
        LocaleCase{"CLocaleInLcAllOverLangLatin1", "C", nullptr, "it_IT.ISO-8859-1", kUtf8},
        LocaleCase{"LangUtf8", nullptr, nullptr, "C.UTF-8", kUtf8},
        LocaleCase{"LowerCaseNoDash", nullptr, nullptr, "it_IT.utf8", kUtf8},
        LocaleCase{"Utf8WithModifier", nullptr, nullptr, "it_IT.UTF-8@euro", kUtf8},
        LocaleCase{"BareCodeset", nullptr, "UTF-8", nullptr, kUtf8},
        LocaleCase{"Latin1", nullptr, nullptr, "it_IT.ISO-8859-1", kLatin1},
        LocaleCase{"Latin1NoFirstDash", nullptr, nullptr, "it_IT.ISO8859-1", kLatin1},
        LocaleCase{"Latin1LowerCaseNoDashes", nullptr, nullptr, "it_IT.iso88591", kLatin1},
        LocaleCase{"Latin1Underscore", nullptr, nullptr, "it_IT.ISO_8859-1", kLatin1},
        LocaleCase{"Latin9", nullptr, nullptr, "it_IT.ISO-8859-15", kLatin1},
        LocaleCase{"Latin9WithEuro", nullptr, nullptr, "it_IT.ISO-8859-15@euro", kLatin1},
        LocaleCase{"Latin9LowerCaseWithEuro", nullptr, nullptr, "it_IT.iso885915@euro", kLatin1},
        LocaleCase{"EuroWithNoCodeset", nullptr, nullptr, "it_IT@euro", kLatin1},
        LocaleCase{"BareLatin1Codeset", nullptr, "ISO-8859-1", nullptr, kLatin1},
        LocaleCase{"OtherIsoSet", nullptr, nullptr, "pl_PL.ISO-8859-2", kCp437},
        LocaleCase{"IsoSetWithMoreDigits", nullptr, nullptr, "xx_XX.ISO-8859-10", kCp437},
        LocaleCase{"NoCodeset", nullptr, nullptr, "it_IT", kLatin1},
        LocaleCase{"EnglishNoCodeset", nullptr, nullptr, "en_US", kLatin1},
        LocaleCase{"LanguageAlone", nullptr, nullptr, "it", kLatin1},
        LocaleCase{"NoCodesetInLcAllOverLangUtf8", "it_IT", nullptr, "C.UTF-8", kLatin1},
        LocaleCase{"Cp1252", nullptr, nullptr, "it_IT.CP1252", kLatin1},
        LocaleCase{"Cp1252LowerCase", nullptr, nullptr, "it_IT.cp1252", kLatin1},
        LocaleCase{"Windows1252", nullptr, nullptr, "it_IT.windows-1252", kLatin1},
        LocaleCase{"Windows1252UpperCaseNoDash", nullptr, nullptr, "it_IT.WINDOWS1252", kLatin1},
        LocaleCase{"BareCp1252Codeset", nullptr, "CP1252", nullptr, kLatin1},
        LocaleCase{"OtherWindowsSet", nullptr, nullptr, "pl_PL.CP1250", kCp437},
        LocaleCase{"Cp437Named", nullptr, nullptr, "it_IT.CP437", kCp437},
        LocaleCase{"BareCodePageCodeset", nullptr, "IBM437", nullptr, kCp437},
        LocaleCase{"BareUnknownCodeset", nullptr, "KOI8-R", nullptr, kCp437},
        LocaleCase{"Posix", nullptr, nullptr, "POSIX", kUtf8},
        LocaleCase{"PosixInLcCtype", nullptr, "POSIX", "it_IT.IBM437", kUtf8},
        LocaleCase{"CodePageNamed", nullptr, nullptr, "it_IT.IBM437", kCp437},
        LocaleCase{"AsciiNamed", nullptr, nullptr, "C.ASCII", kCp437},
        LocaleCase{"LcAllOverridesAll", "it_IT.IBM437", "C.UTF-8", "C.UTF-8", kCp437},
        LocaleCase{"LcAllUtf8OverLangC", "C.UTF-8", nullptr, "C", kUtf8},
        LocaleCase{"LcAllLatin1OverLangUtf8", "it_IT.ISO-8859-1", nullptr, "C.UTF-8", kLatin1},
        LocaleCase{"LcCtypeOverridesLang", nullptr, "it_IT.IBM437", "C.UTF-8", kCp437},
        LocaleCase{"EmptyLcAllIsUnset", "", nullptr, "C.UTF-8", kUtf8},
        LocaleCase{"EmptyLcCtypeIsUnset", "", "", "en_US.UTF-8", kUtf8}),
    CaseName());

// Each table through the one call the consoles make.
std::string cp437(std::string_view utf8) {
  return toCharset(utf8, Charset::CodePage437);
}
std::string latin1(std::string_view utf8) {
  return toCharset(utf8, Charset::Latin1);
}

TEST(CodePage437, AccentedLettersOfTheTextsBecomeTheirBytes) {
  // A hex escape takes in every hex digit that follows it. Here a space ends \x8a before the f; a
  // letter from a to f directly after an escape would need the literal split in two.
  EXPECT_EQ(cp437("popolazione è formata"), "popolazione \x8a formata");
  EXPECT_EQ(cp437("già"), "gi\x85");
  EXPECT_EQ(cp437("però"), "per\x95");
  // ASCII, with its newline and tab, passes through unchanged.
  EXPECT_EQ(cp437("plain\n\t!"), "plain\n\t!");
}

// The mark replaces a whole character when the sequence is valid, so the three bytes of the euro
// give one. In a broken sequence the byte that follows is not swallowed: the x after a lone lead
// byte survives.
TEST(CodePage437, WhatTheCodePageLacksOrIsNotUtf8BecomesOneQuestionMark) {
  EXPECT_EQ(cp437("\xe2\x82\xac 5"), "? 5") << "the euro sign";
  EXPECT_EQ(cp437("a\xc3"), "a?") << "a sequence cut short";
  EXPECT_EQ(cp437("\xa8x"), "?x") << "a lone continuation byte";
  EXPECT_EQ(cp437("\xc3x"), "?x") << "a lead byte without its continuation";
}

TEST(Latin1, AccentedLettersOfTheTextsBecomeTheirBytes) {
  // In Latin-1 the byte equals the code point: è is U+00E8 and becomes \xe8, where code page 437
  // has \x8a.
  EXPECT_EQ(latin1("popolazione è formata, già, però"),
            "popolazione \xe8 formata, gi\xe0, per\xf2");
  EXPECT_EQ(latin1("plain\n\t!"), "plain\n\t!");
  EXPECT_EQ(toCharset("è", Charset::Latin1), "\xe8");
  EXPECT_EQ(toCharset("è", Charset::CodePage437), "\x8a");
  // Asking for UTF-8 gives the text back as it was.
  EXPECT_EQ(toCharset("è", Charset::Utf8), "è");
}

// Latin-1 here also serves terminals set to ISO-8859-15, so a character whose byte means something
// else there is refused, even though ISO-8859-1 has it.
TEST(Latin1, WhatEitherIsoSetLacksOrIsNotUtf8BecomesOneQuestionMark) {
  EXPECT_EQ(latin1("\xe2\x82\xac 5"), "? 5") << "the euro sign";
  EXPECT_EQ(latin1("\xc2\xa4"), "?") << "the currency sign, the euro's byte in ISO-8859-15";
  EXPECT_EQ(latin1("\xc2\xbd"), "?") << "one half, a ligature in ISO-8859-15";
  // U+0085 would fit in one byte, but that byte is a control in the ISO sets and an ellipsis in
  // Windows-1252, which the locale table also maps to Latin-1.
  EXPECT_EQ(latin1("\xc2\x85"), "?") << "a C1 control";
  EXPECT_EQ(latin1("a\xc3"), "a?") << "a sequence cut short";
  // In UTF-8 the byte E8 opens a sequence of three. As x cannot continue it, the E8 alone becomes
  // the mark.
  EXPECT_EQ(latin1("\xe8x"), "?x") << "a Latin-1 byte that is not UTF-8";
  // C0 can begin no valid sequence and 80 is a continuation with nothing before it, so each is
  // marked separately.
  EXPECT_EQ(latin1("\xc0\x80"), "??") << "an overlong NUL: two bytes that start no character";
}

}  // namespace
