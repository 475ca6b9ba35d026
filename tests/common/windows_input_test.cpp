// The Windows console's key events as key presses, and its wide-character text as UTF-8:
// recorded events and texts in, what the key wait and the word reader see out.
#include "common/console/windows_input.hpp"

#include <gtest/gtest.h>

#include "tests/support/case_names.hpp"
#include "tests/support/key_presses.hpp"

namespace {

using winkey::kLeftAlt;
using winkey::kLeftCtrl;
using winkey::kRightAlt;
using winkey::kShift;

// Checks three steps from Windows console input to what the programs read, using recorded values
// instead of a live console. One table sorts key events into pressed, ignored or interrupt; a
// second turns pressed keys into terminal bytes and passes those to the terminal's own key
// splitter, so both sides must agree on where a key ends. The last tests feed wide text to a
// converter that keeps state between calls, so the order of the calls within each of them matters.
struct KeyCase {
  const char* name;
  ConsoleKeyEvent event;
  KeyMeaning meaning;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyEvents : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEvents, Decode) {
  EXPECT_EQ(decodeKeyEvent(GetParam().event), GetParam().meaning);
}

// Names for the first field of an event, so that a row shows whether the key went down or came up.
constexpr bool kDown = true;
constexpr bool kUp = false;

// Rows that look alike pin the rules. Ctrl with C interrupts even when no character comes with it,
// but AltGr arrives as right Alt plus left Ctrl, so AltGrC must stay an ordinary key. Releases are
// ignored, except that of Alt carrying a character: a character typed on the number pad arrives
// only then, as AltNumpadCharacter shows, while AltReleasedAfterTab carries 0 and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Recorded, KeyEvents,
    testing::Values(
        KeyCase{"Letter", {kDown, 'A', u'a', 0}, KeyMeaning::Pressed},
        KeyCase{"ShiftedLetter", {kDown, 'A', u'A', kShift}, KeyMeaning::Pressed},
        KeyCase{"AccentedLetter", {kDown, 0xDE, u'\u00e8', 0}, KeyMeaning::Pressed},
        KeyCase{"AltGrLetter", {kDown, 'E', u'\u20ac', kRightAlt | kLeftCtrl}, KeyMeaning::Pressed},
        KeyCase{"AltGrC", {kDown, 'C', u'\u00a9', kRightAlt | kLeftCtrl}, KeyMeaning::Pressed},
        KeyCase{"Enter", {kDown, 0x0D, u'\r', 0}, KeyMeaning::Pressed},
        KeyCase{"ArrowLeft", {kDown, 0x25, 0, 0}, KeyMeaning::Pressed},
        KeyCase{"ArrowDown", {kDown, 0x28, 0, 0}, KeyMeaning::Pressed},
        KeyCase{"FunctionKey", {kDown, 0x70, 0, 0}, KeyMeaning::Pressed},
        KeyCase{"Escape", {kDown, 0x1B, u'\x1b', 0}, KeyMeaning::Pressed},
        KeyCase{"LetterReleased", {kUp, 'A', u'a', 0}, KeyMeaning::Ignored},
        KeyCase{"ArrowReleased", {kUp, 0x25, 0, 0}, KeyMeaning::Ignored},
        KeyCase{"ShiftAlone", {kDown, 0x10, 0, kShift}, KeyMeaning::Ignored},
        KeyCase{"CtrlAlone", {kDown, 0x11, 0, kLeftCtrl}, KeyMeaning::Ignored},
        KeyCase{"AltAlone", {kDown, 0x12, 0, kLeftAlt}, KeyMeaning::Ignored},
        KeyCase{"WindowsKeyAlone", {kDown, 0x5B, 0, 0}, KeyMeaning::Ignored},
        KeyCase{"CapsLock", {kDown, 0x14, 0, 0}, KeyMeaning::Ignored},
        KeyCase{"AltReleasedAfterTab", {kUp, 0x12, 0, 0}, KeyMeaning::Ignored},
        KeyCase{"AltNumpadCharacter", {kUp, 0x12, u'\u00e0', 0}, KeyMeaning::Pressed},
        KeyCase{"CtrlC", {kDown, 'C', u'\x03', kLeftCtrl}, KeyMeaning::Interrupt},
        KeyCase{
            "CtrlCWithoutCharacter", {kDown, 'C', 0, winkey::kRightCtrl}, KeyMeaning::Interrupt},
        KeyCase{"CtrlBreak", {kDown, 0x03, 0, kLeftCtrl}, KeyMeaning::Interrupt},
        KeyCase{"CtrlCReleased", {kUp, 'C', u'\x03', kLeftCtrl}, KeyMeaning::Ignored},
        KeyCase{"CtrlOtherLetter", {kDown, 'D', u'\x04', kLeftCtrl}, KeyMeaning::Pressed}),
    CaseName());

// The key of a press turned into the bytes a terminal sends for it, which the console's key
// decoding reads as that one key.
struct BytesCase {
  const char* name;
  ConsoleKeyEvent event;
  std::string bytes;
  friend void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }
};

class KeyBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(KeyBytes, AreOneKeyOfTheTerminal) {
  const BytesCase& c = GetParam();
  EXPECT_EQ(keyBytes(c.event), c.bytes);
  // The list must hold exactly one element equal to the whole string. If an arrow's "\x1b[A" were
  // split, one press would count as several and the leftover bytes would answer a later wait.
  EXPECT_EQ(keyPresses(c.bytes, true), std::vector<std::string>{c.bytes});
}

// A key with a character gives that character in UTF-8; one without gives an escape sequence, such
// as 0x25 to "\x1b[D". Key 0x0C has neither a character nor a sequence of its own and still gives
// "\x1b[0~", so that no press yields an empty string. Half of a surrogate pair cannot be encoded
// and becomes the three bytes of U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Recorded, KeyBytes,
    testing::Values(BytesCase{"Letter", {kDown, 'A', u'a', 0}, "a"},
                    BytesCase{"AccentedLetter", {kDown, 0xBA, u'\u00e8', 0}, "\xc3\xa8"},
                    BytesCase{"Euro", {kDown, 'E', u'\u20ac', kRightAlt}, "\xe2\x82\xac"},
                    BytesCase{"Enter", {kDown, 0x0D, u'\r', 0}, "\r"},
                    BytesCase{"Escape", {kDown, 0x1B, u'\x1b', 0}, "\x1b"},
                    BytesCase{"ArrowUp", {kDown, 0x26, 0, 0}, "\x1b[A"},
                    BytesCase{"ArrowLeft", {kDown, 0x25, 0, 0}, "\x1b[D"},
                    BytesCase{"End", {kDown, 0x23, 0, 0}, "\x1b[F"},
                    BytesCase{"Delete", {kDown, 0x2E, 0, 0}, "\x1b[3~"},
                    BytesCase{"PageDown", {kDown, 0x22, 0, 0}, "\x1b[6~"},
                    BytesCase{"F1", {kDown, 0x70, 0, 0}, "\x1b[11~"},
                    BytesCase{"F12", {kDown, 0x7B, 0, 0}, "\x1b[24~"},
                    BytesCase{"NoCharacterNoName", {kDown, 0x0C, 0, 0}, "\x1b[0~"},
                    BytesCase{"LoneSurrogate", {kDown, 0, u'\xd83d', 0}, "\xef\xbf\xbd"}),
    CaseName());

TEST(WideToUtf8, LettersOfEveryLength) {
  WideToUtf8 convert;
  EXPECT_EQ(convert.feed(u"3,5 \u00e8\u20ac\r\n"), "3,5 \xc3\xa8\xe2\x82\xac\r\n");
  EXPECT_EQ(convert.feed(u"\U0001F600"), "\xf0\x9f\x98\x80");
  EXPECT_FALSE(convert.ended());
}

TEST(WideToUtf8, PairSplitOverTwoReadsAndLoneHalves) {
  WideToUtf8 convert;
  // In UTF-16 this character is two units, 0xD83D and then 0xDE00; the test sends them separately
  // and in the wrong company.
  const std::u16string pair = u"\U0001F600";
  // The high half is kept inside the converter and nothing comes out yet, since the next read may
  // bring its partner.
  EXPECT_EQ(convert.feed(std::u16string(1, pair[0])), "");
  EXPECT_EQ(convert.feed(u"" + std::u16string(1, pair[1]) + u"x"), "\xf0\x9f\x98\x80x");
  const std::string replacement = "\xef\xbf\xbd";
  // The pair before was completed, so no high half is waiting and this low half has nothing to
  // join.
  EXPECT_EQ(convert.feed(std::u16string(1, pair[1])), replacement) << "a low half alone";
  // The y shows that the waiting half has no partner: the half is replaced, and the y itself must
  // not be swallowed with it.
  EXPECT_EQ(convert.feed(std::u16string(1, pair[0]) + u"y"), replacement + "y")
      << "a high half followed by a letter";
}

TEST(WideToUtf8, CtrlZEndsTheInputAfterTheTextBeforeIt) {
  WideToUtf8 convert;
  // The literal is in two pieces because a hex escape takes every hex digit after it: written
  // together, \x1a34 would be a single character. The 34 and the line break after Ctrl-Z are
  // dropped.
  EXPECT_EQ(convert.feed(u"12 \x1a"
                         u"34\r\n"),
            "12 ");
  EXPECT_TRUE(convert.ended());
  // The end is lasting: later text gives nothing, even without another Ctrl-Z in it.
  EXPECT_EQ(convert.feed(u"56"), "");
}

}  // namespace
