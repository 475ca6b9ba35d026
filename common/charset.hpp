// The character set the terminal expects, told from the locale's environment variables,
// and the programs' UTF-8 texts turned into code page 437 for terminals that are not UTF-8.
#pragma once

#include <string>
#include <string_view>

// True when the locale named by the first of LC_ALL, LC_CTYPE and LANG that is set and
// not empty has UTF-8 as its character set. Null pointers stand for unset variables.
// Only the names are looked at: the process locale (and so how numbers are read and
// written) stays untouched.
bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The text with each accented letter as its code page 437 byte (è 0x8A, à 0x85, ò 0x95
// and the other Latin letters the code page has); any other non-ASCII character, and any
// byte that is not valid UTF-8, becomes '?'.
std::string toCodePage437(std::string_view utf8);
