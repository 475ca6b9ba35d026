// The key decoder over the bytes terminals send: whole keys out of any split of the bytes,
// the Escape key alone, and what breaks a sequence or a character off.
#include "terminal_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Found by argument lookup, so failures show the keys.
void PrintTo(const KeyPress& k, std::ostream* os) {
  *os << "{name " << static_cast<int>(k.name) << ", U+" << std::hex
      << static_cast<unsigned>(k.character) << std::dec << ", n " << k.number
      << (k.alt ? ", alt}" : "}");
}

namespace {

using Name = KeyPress::Name;

KeyPress key(Name name, bool alt = false) {
  KeyPress k;
  k.name = name;
  k.alt = alt;
  return k;
}

KeyPress letter(char32_t c, bool alt = false) {
  KeyPress k = key(Name::Character, alt);
  k.character = c;
  return k;
}

KeyPress fn(int number) {
  KeyPress k = key(Name::Function);
  k.number = number;
  return k;
}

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
  EXPECT_EQ(decodeKeys(c.bytes, c.utf8), c.keys);
  for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
    SCOPED_TRACE("split after byte " + std::to_string(cut));
    KeyDecoder decoder(c.utf8);
    std::vector<KeyPress> keys;
    decoder.feed(std::string_view(c.bytes).substr(0, cut), keys);
    decoder.feed(std::string_view(c.bytes).substr(cut), keys);
    decoder.timeOut(keys);
    EXPECT_EQ(keys, c.keys);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(
        KeyCase{"PlainLetters", "a5", true, {letter('a'), letter('5')}},
        KeyCase{"EnterAndCtrlD", "\r\x04", true, {letter('\r'), letter(4)}},
        KeyCase{"ArrowsCsi",
                "\x1b[A\x1b[B\x1b[C\x1b[D",
                true,
                {key(Name::Up), key(Name::Down), key(Name::Right), key(Name::Left)}},
        KeyCase{"ArrowsSs3",
                "\x1bOA\x1bOB\x1bOC\x1bOD",
                true,
                {key(Name::Up), key(Name::Down), key(Name::Right), key(Name::Left)}},
        KeyCase{"HomeEndBothForms",
                "\x1b[H\x1bOF\x1b[1~\x1b[4~",
                true,
                {key(Name::Home), key(Name::End), key(Name::Home), key(Name::End)}},
        KeyCase{"EditingKeys",
                "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
                true,
                {key(Name::Insert), key(Name::Delete), key(Name::PageUp), key(Name::PageDown)}},
        KeyCase{"F1ToF4Ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", true, {fn(1), fn(2), fn(3), fn(4)}},
        KeyCase{"F1Csi", "\x1b[P\x1b[11~", true, {fn(1), fn(1)}},
        KeyCase{"F5F6F12Csi", "\x1b[15~\x1b[17~\x1b[24~", true, {fn(5), fn(6), fn(12)}},
        KeyCase{"F1ConsoleForm", "\x1b[[A\x1b[[E", true, {fn(1), fn(5)}},
        KeyCase{"ModifiedArrowIsStillAnArrow", "\x1b[1;5C", true, {key(Name::Right)}},
        KeyCase{"UnknownSequenceIsOneKey", "\x1b[200~x", true, {key(Name::Other), letter('x')}},
        KeyCase{"LoneEscape", "\x1b", true, {key(Name::Escape)}},
        KeyCase{"EscapeThenBracketAloneIsAltBracket", "\x1b[", true, {letter('[', true)}},
        KeyCase{"AltLetter", "\x1bx", true, {letter('x', true)}},
        KeyCase{"AltArrowWithTwoEscapes", "\x1b\x1b[A", true, {key(Name::Up, true)}},
        KeyCase{"AccentedLettersUtf8", "\xc3\xa8\xc3\xa0", true, {letter(U'è'), letter(U'à')}},
        KeyCase{"EuroSignThreeBytes", "\xe2\x82\xac", true, {letter(U'€')}},
        KeyCase{"EmojiFourBytes", "\xf0\x9f\x98\x80", true, {letter(U'\U0001F600')}},
        KeyCase{"AltAccentedLetter", "\x1b\xc3\xb2", true, {letter(U'ò', true)}},
        KeyCase{"CharacterCutShortByALetter", "\xc3x", true, {key(Name::Other), letter('x')}},
        KeyCase{"CharacterCutShortAtTheEnd", "a\xe2\x82", true, {letter('a'), key(Name::Other)}},
        KeyCase{"StrayContinuationByte", "\xa8", true, {key(Name::Other)}},
        KeyCase{"OverlongForm", "\xe0\x80\xaf", true, {key(Name::Other)}},
        KeyCase{"SequenceCutShortByAControl", "\x1b[1\x03", true, {key(Name::Other), letter(3)}},
        KeyCase{"EachByteAKeyWithoutUtf8", "\xc3\xa8", false, {letter(0xc3), letter(0xa8)}},
        KeyCase{"ArrowWithoutUtf8", "\x1b[A\x8a", false, {key(Name::Up), letter(0x8a)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, HoldsAKeyUnderWayUntilItsLastByteOrTheTimeOut) {
  KeyDecoder decoder(true);
  std::vector<KeyPress> keys;
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(decoder.midKey());
  decoder.feed("[", keys);
  EXPECT_TRUE(keys.empty());
  decoder.feed("A", keys);
  EXPECT_FALSE(decoder.midKey());
  EXPECT_EQ(keys, std::vector<KeyPress>{key(Name::Up)});
  decoder.timeOut(keys);
  EXPECT_EQ(keys.size(), 1u) << "a time-out with nothing under way adds no key";
}

}  // namespace
