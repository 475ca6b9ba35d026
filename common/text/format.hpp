// The programs' one output format for floats and for 16-bit integers.
// Floats: six places after the point, rounded half away from zero, trailing zeros dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Room for the longest text of a float ("-9999999.999999" has 15 characters).
inline constexpr size_t kFloatText = 16;

// Writes the float's text at `out` (kFloatText bytes of room) and returns its end. The plain
// notation is formed in exact integer arithmetic; the exponent notation and the values near
// the switch between the two take the exact decimal expansion.
char* writeFloat(char* out, float value);
// The same text from the exact decimal expansion of the float alone, for every value.
char* writeFloatExact(char* out, float value);

std::string formatFloat(float value);
std::string formatInt(int64_t value);
// A whole number's digits at `out` (20 bytes of room); returns their end.
char* writeWhole(char* out, uint64_t value);
// The decimal digits of mantissa * 2^exponent (exponent >= 0) or of mantissa * 5^-exponent,
// most significant first, without leading zeros: the exact expansion of a float's or a
// double's value, which is the second divided by 10^-exponent. They are written at `digits`,
// with room for kExactDigits (a double's, from its smallest value to its largest, has at most
// 790); returns how many. Nothing is allocated: a float's exponent notation, row after row of
// a table, goes through here.
inline constexpr size_t kExactDigits = 810;
size_t exactDigits(uint64_t mantissa, int exponent, char* digits);
