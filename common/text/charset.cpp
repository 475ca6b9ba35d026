// Locale character set detection from the environment, and the conversions of the programs'
// UTF-8 texts to code page 437 and to ISO-8859-1.
#include "common/text/charset.hpp"

#include "common/text/utf8.hpp"

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "UTF-8", "utf8" and "Utf_8" all name the same character set; so do "ISO-8859-1",
// "ISO8859-1", "iso_8859-1" and "iso88591".
std::string plainCodeset(std::string_view codeset) {
  std::string plain;
  for (const char c : codeset) {
    if (c != '-' && c != '_') plain += lower(c);
  }
  return plain;
}

struct Letter {
  char32_t code;
  unsigned char byte;
};

// The accented Latin letters of code page 437.
constexpr Letter kLetters[] = {
    {U'\u00c4', 0x8E}, {U'\u00c5', 0x8F}, {U'\u00c6', 0x92}, {U'\u00c7', 0x80}, {U'\u00c9', 0x90},
    {U'\u00d1', 0xA5}, {U'\u00d6', 0x99}, {U'\u00dc', 0x9A}, {U'\u00df', 0xE1}, {U'\u00e0', 0x85},
    {U'\u00e1', 0xA0}, {U'\u00e2', 0x83}, {U'\u00e4', 0x84}, {U'\u00e5', 0x86}, {U'\u00e6', 0x91},
    {U'\u00e7', 0x87}, {U'\u00e8', 0x8A}, {U'\u00e9', 0x82}, {U'\u00ea', 0x88}, {U'\u00eb', 0x89},
    {U'\u00ec', 0x8D}, {U'\u00ed', 0xA1}, {U'\u00ee', 0x8C}, {U'\u00ef', 0x8B}, {U'\u00f1', 0xA4},
    {U'\u00f2', 0x95}, {U'\u00f3', 0xA2}, {U'\u00f4', 0x93}, {U'\u00f6', 0x94}, {U'\u00f9', 0x97},
    {U'\u00fa', 0xA3}, {U'\u00fb', 0x96}, {U'\u00fc', 0x81}, {U'\u00ff', 0x98},
};

char codePageByte(char32_t code) {
  for (const Letter& letter : kLetters) {
    if (letter.code == code) return static_cast<char>(letter.byte);
  }
  return '?';
}

// ISO-8859-15 puts the euro sign and seven other letters on these bytes of ISO-8859-1.
constexpr char32_t kLatin9Differs[] = {0xA4, 0xA6, 0xA8, 0xB4, 0xB8, 0xBC, 0xBD, 0xBE};

char latin1Byte(char32_t code) {
  if (code > 0xFF || (code >= 0x80 && code < 0xA0)) return '?';
  for (const char32_t differs : kLatin9Differs) {
    if (code == differs) return '?';
  }
  return static_cast<char>(code);
}

// Decodes the UTF-8 text and writes each character as the byte that byteFor gives; what is
// not a character stands for one unknown character.
template <typename ByteFor>
std::string recode(std::string_view text, ByteFor byteFor) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const utf8::Decoded character = utf8::decodeFront(text.substr(i));
    out += character.valid ? byteFor(character.code) : '?';
    i += character.length;
  }
  return out;
}

// The codesets known by name, in their plain spelling; any other is taken as code page 437.
// Windows-1252 has ISO-8859-1's letters on the same bytes.
struct KnownCodeset {
  std::string_view plain;
  Charset charset;
};

constexpr KnownCodeset kKnownCodesets[] = {
    {"utf8", Charset::Utf8},          {"iso88591", Charset::Latin1},
    {"iso885915", Charset::Latin1},   {"cp1252", Charset::Latin1},
    {"windows1252", Charset::Latin1}, {"ibm437", Charset::CodePage437},
    {"cp437", Charset::CodePage437},
};

Charset codesetCharset(std::string_view codeset) {
  const std::string plain = plainCodeset(codeset);
  for (const KnownCodeset& known : kKnownCodesets) {
    if (known.plain == plain) return known.charset;
  }
  return Charset::CodePage437;
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A language of two or three letters, with or without a territory after an underscore:
// it_IT, en_US, de. A name with digits or dashes (UTF-8, IBM437) is a bare codeset instead.
bool isLanguage(std::string_view name) {
  const size_t underscore = name.find('_');
  const std::string_view language = name.substr(0, underscore);
  if (language.size() < 2 || language.size() > 3) return false;
  for (const char c : language) {
    if (!isLetter(c)) return false;
  }
  if (underscore == std::string_view::npos) return true;
  const std::string_view territory = name.substr(underscore + 1);
  if (territory.empty()) return false;
  for (const char c : territory) {
    if (!isLetter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace

Charset localeCharset(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = nullptr;
  for (const char* candidate : {lcAll, lcCtype, lang}) {
    if (candidate != nullptr && *candidate != '\0') {
      name = candidate;
      break;
    }
  }
  // No locale at all, or the C locale, is what a remote session or a container often has
  // while the terminal the person looks at is UTF-8: those name no character set, so UTF-8.
  if (name == nullptr) return Charset::Utf8;
  // language_TERRITORY.codeset@modifier; a bare codeset is taken as it stands.
  const std::string_view locale(name);
  const std::string_view base = locale.substr(0, locale.find('@'));
  if (base == "C" || base == "POSIX") return Charset::Utf8;
  const size_t dot = base.find('.');
  if (dot != std::string_view::npos) return codesetCharset(base.substr(dot + 1));
  // A locale that names no codeset is ISO-8859-1 in the C library for it_IT and en_US, and
  // ISO-8859-15 with @euro: the accents the texts use have the same bytes in both.
  if (isLanguage(base)) return Charset::Latin1;
  return codesetCharset(base);
}

std::string toCharset(std::string_view utf8, Charset charset) {
  switch (charset) {
    case Charset::Utf8:
      return std::string(utf8);
    case Charset::Latin1:
      return recode(utf8, latin1Byte);
    case Charset::CodePage437:
      break;
  }
  return recode(utf8, codePageByte);
}
