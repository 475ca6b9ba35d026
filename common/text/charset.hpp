// The character set the terminal expects, told from the locale's environment variables,
// and the programs' UTF-8 texts turned into that set for terminals that are not UTF-8.
#pragma once

#include <string>
#include <string_view>

enum class Charset {
  Utf8,
  Latin1,       // ISO-8859-1, and ISO-8859-15 and Windows-1252 for the letters they share
  CodePage437,  // IBM437, and every codeset not known by name
};

// The character set of the locale named by the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty; UTF-8 for the C and POSIX locales and when none is set, ISO-8859-1 for
// a locale that names no codeset (it_IT). Null pointers stand for unset variables. Only the
// names are looked at, never which locales are installed:
// the process locale (and so how numbers are read and written) stays untouched.
Charset localeCharset(const char* lcAll, const char* lcCtype, const char* lang);

// The UTF-8 text in the given character set; a character the set lacks, and any byte that
// is not valid UTF-8, becomes '?'. Code page 437 has each accented letter as its byte (è 0x8A,
// à 0x85, ò 0x95 and the other Latin letters the code page has); ISO-8859-1 each of its
// letters as its byte (è 0xE8, à 0xE0, ò 0xF2), but for the eight whose bytes mean something
// else in ISO-8859-15, which become '?' like everything beyond.
std::string toCharset(std::string_view utf8, Charset charset);
