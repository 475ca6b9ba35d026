// Checks of the shared entry and the float format against references written apart from
// them; each returns what disagreed, or an empty string. Shared by fuzz targets and suite.
#pragma once

#include <string>
#include <string_view>

// The bytes are one typed word: how it is stored in the entry buffer, its check (on the
// buffer and on an exactly sized copy, so any read past its end is caught), its value and
// that value narrowed to float.
std::string checkWord(std::string_view bytes);

// Every whole group of 4 bytes is a float's bit pattern; each is formatted by the fast path
// and compared with the exact decimal expansion rounded by the same rules.
std::string checkFormat(std::string_view bytes);
