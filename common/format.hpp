// The programs' one output format for floats and for 16-bit integers.
// Floats: six places after the point, rounded half away from zero, trailing zeros dropped.
#pragma once

#include <cstdint>
#include <string>

std::string formatFloat(float value);
std::string formatInt(int64_t value);
