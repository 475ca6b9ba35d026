// The key decoder over the bytes terminals send: whole keys out of any split of the bytes,
// the Escape key alone, and what breaks a sequence or a character off.
#include "common/console/terminal_keys.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/case_names.hpp"
#include "tests/support/key_presses.hpp"

namespace {

// The keys, each as the bytes it came in.
std::vector<std::string> asKeys(std::initializer_list<const char*> each) {
  // The braces pick the vector's range constructor, because a pointer to const char* cannot become
  // a string. Each string ends at its first zero byte, so a key containing one cannot be written
  // this way.
  return {each.begin(), each.end()};
}

struct KeyCase {
  const char* name;
  std::string bytes;
  // When false, a byte above 0x7f is a key by itself; escape sequences are still put together.
  bool utf8;
  std::vector<std::string> keys;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

// Every split of the bytes into two reads gives the same keys as the bytes in one read.
TEST_P(KeyTable, DecodesTheSameWhereverTheReadsSplit) {
  const KeyCase& c = GetParam();
  // The whole input in one go comes first, so a wrong table entry shows up here and a fault in
  // keeping state between reads shows up in the loop.
  EXPECT_EQ(keyPresses(c.bytes, c.utf8), c.keys);
  // Both halves hold at least one byte: "\x1b[A" is cut after bytes 1 and 2, and a case of a
  // single byte skips the loop.
  for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
    SCOPED_TRACE("split after byte " + std::to_string(cut));
    // New for each cut, since the keys gathered so far are part of what timeOut() returns.
    KeyPresses keys(c.utf8);
    keys.feed(std::string_view(c.bytes).substr(0, cut));
    // No time-out comes between the two feeds, so an escape at the end of the first half must wait
    // for the second instead of becoming a key alone.
    keys.feed(std::string_view(c.bytes).substr(cut));
    // The time-out ends a key still under way, which is how a lone escape or a character cut short
    // gets into the list.
    EXPECT_EQ(keys.timeOut(), c.keys);
  }
}

// A bracket directly after "\x1b[" carries the sequence on, so "\x1b[[A" is one key, but after a
// parameter it is a final byte: "\x1b[1[A" gives "\x1b[1[" and then "A". A byte that cannot
// continue a key ends it and is read afresh, as the x after "\xc3" or the 0x03 after "\x1b[1"
// shows. The overlong form stays one key because the bytes are grouped by length, whatever
// character they would encode.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(
        KeyCase{"PlainLetters", "a5", true, asKeys({"a", "5"})},
        KeyCase{"EnterAndCtrlD", "\r\x04", true, asKeys({"\r", "\x04"})},
        KeyCase{"ArrowsCsi", "\x1b[A\x1b[B\x1b[C\x1b[D", true,
                asKeys({"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"})},
        KeyCase{"ArrowsSs3", "\x1bOA\x1bOB\x1bOC\x1bOD", true,
                asKeys({"\x1bOA", "\x1bOB", "\x1bOC", "\x1bOD"})},
        KeyCase{"HomeEndBothForms", "\x1b[H\x1bOF\x1b[1~\x1b[4~", true,
                asKeys({"\x1b[H", "\x1bOF", "\x1b[1~", "\x1b[4~"})},
        KeyCase{"EditingKeys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", true,
                asKeys({"\x1b[2~", "\x1b[3~", "\x1b[5~", "\x1b[6~"})},
        KeyCase{"F1ToF4Ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", true,
                asKeys({"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS"})},
        KeyCase{"F1Csi", "\x1b[P\x1b[11~", true, asKeys({"\x1b[P", "\x1b[11~"})},
        KeyCase{"F5F6F12Csi", "\x1b[15~\x1b[17~\x1b[24~", true,
                asKeys({"\x1b[15~", "\x1b[17~", "\x1b[24~"})},
        KeyCase{"F1ConsoleForm", "\x1b[[A\x1b[[E", true, asKeys({"\x1b[[A", "\x1b[[E"})},
        KeyCase{"BracketAfterAParameterEndsTheSequence", "\x1b[1[A", true,
                asKeys({"\x1b[1[", "A"})},
        KeyCase{"ModifiedArrowIsOneKey", "\x1b[1;5C", true, asKeys({"\x1b[1;5C"})},
        KeyCase{"PrivateMarkerStaysInTheSequence", "\x1b[?1;2cx", true,
                asKeys({"\x1b[?1;2c", "x"})},
        KeyCase{"UnknownSequenceIsOneKey", "\x1b[200~x", true, asKeys({"\x1b[200~", "x"})},
        KeyCase{"LoneEscape", "\x1b", true, asKeys({"\x1b"})},
        KeyCase{"EscapeThenBracketAloneIsAltBracket", "\x1b[", true, asKeys({"\x1b["})},
        KeyCase{"AltLetter", "\x1bx", true, asKeys({"\x1bx"})},
        KeyCase{"AltArrowWithTwoEscapes", "\x1b\x1b[A", true, asKeys({"\x1b\x1b[A"})},
        KeyCase{"AccentedLettersUtf8", "\xc3\xa8\xc3\xa0", true, asKeys({"\xc3\xa8", "\xc3\xa0"})},
        KeyCase{"EuroSignThreeBytes", "\xe2\x82\xac", true, asKeys({"\xe2\x82\xac"})},
        KeyCase{"EmojiFourBytes", "\xf0\x9f\x98\x80", true, asKeys({"\xf0\x9f\x98\x80"})},
        KeyCase{"AltAccentedLetter", "\x1b\xc3\xb2", true, asKeys({"\x1b\xc3\xb2"})},
        KeyCase{"CharacterCutShortByALetter", "\xc3x", true, asKeys({"\xc3", "x"})},
        KeyCase{"CharacterCutShortAtTheEnd", "a\xe2\x82", true, asKeys({"a", "\xe2\x82"})},
        KeyCase{"StrayContinuationByte", "\xa8", true, asKeys({"\xa8"})},
        KeyCase{"OverlongFormIsStillOneKey", "\xe0\x80\xaf", true, asKeys({"\xe0\x80\xaf"})},
        KeyCase{"SequenceCutShortByAControl", "\x1b[1\x03", true, asKeys({"\x1b[1", "\x03"})},
        KeyCase{"EachByteAKeyWithoutUtf8", "\xc3\xa8", false, asKeys({"\xc3", "\xa8"})},
        KeyCase{"ArrowWithoutUtf8", "\x1b[A\x8a", false, asKeys({"\x1b[A", "\x8a"})}),
    CaseName());

// take() answers 0 while the key is unfinished and 1 at the byte that completes it. midKey() tells
// whether a time-out would have anything to end.
TEST(KeyDecoder, HoldsAKeyUnderWayUntilItsLastByteOrTheTimeOut) {
  KeyDecoder decoder(true);
  EXPECT_EQ(decoder.take(0x1b), 0);
  EXPECT_TRUE(decoder.midKey());
  EXPECT_EQ(decoder.take('['), 0);
  EXPECT_EQ(decoder.take('A'), 1);
  EXPECT_FALSE(decoder.midKey()) << "a time-out with nothing under way would add a key";
  // The same rule seen through the helper: after a completed arrow the time-out adds no empty key
  // to the list.
  KeyPresses keys(true);
  keys.feed("\x1b[A");
  EXPECT_EQ(keys.timeOut(), std::vector<std::string>{"\x1b[A"});
}

}  // namespace
