// The key decoder over the bytes terminals send: whole keys out of any split of the bytes,
// the Escape key alone, and what breaks a sequence or a character off.
#include "terminal_keys.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// Found by argument lookup, so failures show the keys' bytes.
void PrintTo(const KeyPress& k, std::ostream* os) {
  *os << testing::PrintToString(k.bytes);
}

namespace {

// The keys, each as the bytes it came in.
std::vector<KeyPress> asKeys(std::initializer_list<const char*> each) {
  // The bytes come in as C strings, so a NUL would end a key early; a key holding one needs an
  // explicit length instead.
  std::vector<KeyPress> out;
  for (const char* bytes : each) out.push_back(KeyPress{bytes});
  return out;
}

// One input and the keys expected from it, in order. The name becomes the test's suffix, so it
// must be unique in the table and made of letters and digits.
struct KeyCase {
  const char* name;
  std::string bytes;
  bool utf8;
  std::vector<KeyPress> keys;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

// Every split of the bytes into two reads gives the same keys as the bytes in one read.
TEST_P(KeyTable, DecodesTheSameWhereverTheReadsSplit) {
  const KeyCase& c = GetParam();
  // The whole input in one call comes first: if this fails, the expectation itself is in doubt,
  // and if only the splits below fail, it is the state kept between reads.
  EXPECT_EQ(decodeKeys(c.bytes, c.utf8), c.keys);
  // The cut goes from 1 to size - 1, so neither part is empty: the three bytes of an arrow are
  // split after byte 1 and after byte 2, and a one-byte case such as LoneEscape has no split at
  // all.
  for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
    SCOPED_TRACE("split after byte " + std::to_string(cut));
    // A new decoder for each cut, because it holds the bytes of an unfinished key between feeds
    // and would carry them into the next round.
    KeyDecoder decoder(c.utf8);
    std::vector<KeyPress> keys;
    decoder.feed(std::string_view(c.bytes).substr(0, cut), keys);
    decoder.feed(std::string_view(c.bytes).substr(cut), keys);
    // A key that never got its last byte comes out only here: ESC followed by [ stays held after
    // both feeds, since an arrow could still follow, and the time-out makes it one key.
    decoder.timeOut(keys);
    EXPECT_EQ(keys, c.keys);
  }
}

// In each case the expected keys joined together give the input back, so bytes of a broken
// sequence are handed over too, not dropped. A byte that cannot continue a key ends it and starts
// the next: ESC [ 1 followed by 0x03 gives ESC [ 1 and then 0x03. A second bracket straight after
// ESC [ takes one more byte into the key, while after a parameter it is itself the last byte, so
// the A behind it is a key of its own.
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
    [](const auto& info) { return std::string(info.param.name); });

// An arrow fed one byte at a time, to see the state between the feeds that the table above cannot
// show.
TEST(KeyDecoder, HoldsAKeyUnderWayUntilItsLastByteOrTheTimeOut) {
  KeyDecoder decoder(true);
  std::vector<KeyPress> keys;
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(decoder.midKey());
  decoder.feed("[", keys);
  // ESC [ alone is a key as well, but only a time-out can tell it from the start of a longer
  // sequence, so nothing may be handed out yet.
  EXPECT_TRUE(keys.empty());
  decoder.feed("A", keys);
  EXPECT_FALSE(decoder.midKey());
  // The three feeds make one key, handed out by the feed that brought its last byte, without a
  // time-out.
  EXPECT_EQ(keys, std::vector<KeyPress>{KeyPress{"\x1b[A"}});
  decoder.timeOut(keys);
  EXPECT_EQ(keys.size(), 1u) << "a time-out with nothing under way adds no key";
}

}  // namespace
