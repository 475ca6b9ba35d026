// Which locale names mean UTF-8, in which order the variables count, and the code page 437
// form of the programs' accented texts.
#include "charset.hpp"

#include <gtest/gtest.h>

namespace {

struct LocaleCase {
  const char* name;
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  bool utf8;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class LocaleTable : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTable, TellsUtf8) {
  const LocaleCase& c = GetParam();
  EXPECT_EQ(localeIsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, LocaleTable,
    testing::Values(LocaleCase{"NoneSet", nullptr, nullptr, nullptr, false},
                    LocaleCase{"LangUtf8", nullptr, nullptr, "C.UTF-8", true},
                    LocaleCase{"LowerCaseNoDash", nullptr, nullptr, "it_IT.utf8", true},
                    LocaleCase{"WithModifier", nullptr, nullptr, "it_IT.UTF-8@euro", true},
                    LocaleCase{"BareCodeset", nullptr, "UTF-8", nullptr, true},
                    LocaleCase{"Latin1", nullptr, nullptr, "it_IT.ISO-8859-1", false},
                    LocaleCase{"NoCodeset", nullptr, nullptr, "it_IT", false},
                    LocaleCase{"Posix", nullptr, nullptr, "POSIX", false},
                    LocaleCase{"LcAllOverridesAll", "C", "C.UTF-8", "C.UTF-8", false},
                    LocaleCase{"LcAllUtf8OverLangC", "C.UTF-8", nullptr, "C", true},
                    LocaleCase{"LcCtypeOverridesLang", nullptr, "C", "C.UTF-8", false},
                    LocaleCase{"EmptyLcAllIsUnset", "", nullptr, "C.UTF-8", true},
                    LocaleCase{"EmptyLcCtypeIsUnset", "", "", "en_US.UTF-8", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage437, AccentedLettersOfTheTextsBecomeTheirBytes) {
  EXPECT_EQ(toCodePage437("popolazione è formata"), "popolazione \x8a formata");
  EXPECT_EQ(toCodePage437("già"), "gi\x85");
  EXPECT_EQ(toCodePage437("però"), "per\x95");
  EXPECT_EQ(toCodePage437("plain\n\t!"), "plain\n\t!");
}

TEST(CodePage437, WhatTheCodePageLacksOrIsNotUtf8BecomesOneQuestionMark) {
  EXPECT_EQ(toCodePage437("\xe2\x82\xac 5"), "? 5") << "the euro sign";
  EXPECT_EQ(toCodePage437("a\xc3"), "a?") << "a sequence cut short";
  EXPECT_EQ(toCodePage437("\xa8x"), "?x") << "a lone continuation byte";
  EXPECT_EQ(toCodePage437("\xc3x"), "?x") << "a lead byte without its continuation";
}

}  // namespace
