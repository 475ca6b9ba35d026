// The one UTF-8 codec: each character's bytes and back, what is no character (cut short,
// overlong, a surrogate, beyond U+10FFFF, a byte that starts nothing), and whole prefixes.
#include "common/text/utf8.hpp"

#include <gtest/gtest.h>

#include "tests/support/case_names.hpp"

namespace {

// Runs a table of byte strings through the UTF-8 decoder, checking the character, the length taken
// and the verdict for the front of each one. Rows marked valid then go the other way: the
// character is encoded again and must give back the bytes it was read from. The second test has a
// table of its own and asks how much of a text can be handled now, when its last character may
// still be arriving.
struct CodecCase {
  const char* name;
  std::string_view bytes;
  char32_t code;  // what the front decodes to, kReplacement when not valid
  // Set for bad input too, since a caller steps over it by this much: 1 when the sequence breaks
  // off, 3 for the complete but forbidden "\xed\xa0\x80".
  size_t length;  // the bytes it takes
  bool valid;
  friend void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.name; }
};

class Codec : public testing::TestWithParam<CodecCase> {};

TEST_P(Codec, DecodesTheFrontAndEncodesItBack) {
  const CodecCase& c = GetParam();
  const utf8::Decoded decoded = utf8::decodeFront(c.bytes);
  EXPECT_EQ(decoded.code, c.code);
  EXPECT_EQ(decoded.length, c.length);
  EXPECT_EQ(decoded.valid, c.valid);
  // An invalid row holds kReplacement, whose encoding is not the bad bytes it stands for, so only
  // valid rows can make the round trip.
  if (c.valid) {
    std::string encoded;
    utf8::append(encoded, c.code);
    // The text may go on after its first character: "\xc3\xa8x" has length 2, so the x is left out
    // of the comparison.
    EXPECT_EQ(encoded, c.bytes.substr(0, c.length));
    EXPECT_EQ(utf8::sequenceLength(static_cast<unsigned char>(c.bytes[0])),
              static_cast<int>(c.length));
  }
}

constexpr char32_t kNone = utf8::kReplacement;

// The Nul row gives its length of 1 explicitly, because a view made from the bare literal would
// stop at the zero and be empty.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Codec,
    testing::Values(CodecCase{"Ascii", "a", U'a', 1, true},
                    CodecCase{"Nul", std::string_view("\0", 1), 0, 1, true},
                    CodecCase{"TwoBytes", "\xc3\xa8x", U'\u00e8', 2, true},
                    CodecCase{"ThreeBytes", "\xe2\x82\xac", U'\u20ac', 3, true},
                    CodecCase{"Braille", "\xe2\xa3\xbf", U'\u28ff', 3, true},
                    CodecCase{"FourBytes", "\xf0\x9f\x98\x80", U'\U0001F600', 4, true},
                    CodecCase{"Largest", "\xf4\x8f\xbf\xbf", U'\U0010FFFF', 4, true},
                    CodecCase{"LoneContinuation", "\xa8x", kNone, 1, false},
                    CodecCase{"CutShortByALetter", "\xc3x", kNone, 1, false},
                    CodecCase{"CutShortAtTheEnd", "\xe2\x82", kNone, 1, false},
                    CodecCase{"OverlongTwoBytes", "\xc0\x80", kNone, 1, false},
                    CodecCase{"OverlongThreeBytes", "\xe0\x80\xaf", kNone, 3, false},
                    CodecCase{"OverlongFourBytes", "\xf0\x8f\xbf\xbf", kNone, 4, false},
                    CodecCase{"Surrogate", "\xed\xa0\x80", kNone, 3, false},
                    CodecCase{"BeyondTheLast", "\xf4\x90\x80\x80", kNone, 4, false},
                    CodecCase{"NoLeadAtAll", "\xf5\x80\x80\x80", kNone, 1, false},
                    CodecCase{"ByteFF", "\xff", kNone, 1, false}),
    CaseName());

TEST(WholeUtf8Prefix, HoldsOnlyASequenceCutAtTheEnd) {
  struct Case {
    std::string_view text;
    size_t whole;
  };
  // Only a tail that more bytes could complete is held back: "a\xe2\x82" gives 1, as a third byte
  // may follow. In "a\x82" and "a\xff" no later byte can help, so the bad byte counts as whole and
  // the result is 2.
  for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{"a\xc3\xa8", 3}, Case{"a\xc3", 1},
                        Case{"a\xe2\x82", 1}, Case{"a\xf0\x9f\x98", 1}, Case{"\xf0\x9f\x98\x80", 4},
                        Case{"a\x82", 2}, Case{"a\xff", 2}, Case{"a\xc0", 2}}) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(wholeUtf8Prefix(c.text), c.whole);
  }
}

}  // namespace
