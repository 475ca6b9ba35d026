// Decimal text to double, correctly rounded: the one text-to-number conversion of the
// programs, built on whichever correctly rounded conversion the standard library offers.
#pragma once

#include <string_view>

// `text` is an unsigned decimal number and nothing else: digits, an optional point with
// digits, an optional exponent. False when the value is beyond the range of a double
// (too large, or so small that it rounds to zero); `value` is then left as it was.
bool decimalToDouble(std::string_view text, double& value);
