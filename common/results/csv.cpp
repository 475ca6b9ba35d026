// The record's CSV files: the fields of a row, the numbers with a decimal comma, and the
// buffer that hands a file to its sink in pieces.
#include "common/results/csv.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/text/decimal.hpp"

namespace {

constexpr size_t kPiece = size_t{1} << 16;  // a file goes to its sink in pieces of about this

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void commaForPoint(char* from, char* to) {
  std::replace(from, to, '.', ',');
}

// Significant digits and the power of ten of the first one, as text at `out`: plain for
// powers from -5 to 15, else one digit, the point, the rest and the exponent. Trailing zeros
// are dropped. Returns the end.
char* layOut(char* out, const char* digits, size_t count, long power) {
  while (count > 1 && digits[count - 1] == '0') --count;
  const auto n = static_cast<long>(count);
  if (power >= -5 && power <= 15) {
    if (power < 0) {
      *out++ = '0';
      *out++ = '.';
      for (long i = -1; i > power; --i) *out++ = '0';
      return std::copy(digits, digits + count, out);
    }
    if (n <= power + 1) {
      out = std::copy(digits, digits + count, out);
      for (long i = n; i <= power; ++i) *out++ = '0';
      return out;
    }
    out = std::copy(digits, digits + power + 1, out);
    *out++ = '.';
    return std::copy(digits + power + 1, digits + count, out);
  }
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    out = std::copy(digits + 1, digits + count, out);
  }
  *out++ = 'e';
  *out++ = power < 0 ? '-' : '+';
  const long magnitude = std::abs(power);
  if (magnitude < 10) *out++ = '0';
  return writeWhole(out, static_cast<uint64_t>(magnitude));
}

// Rounds the digits in place, half to even, to `count` of them, given the next digit and
// whether anything beyond it is not zero; true when it carried into a new leading digit
// (the digits are then "1" and zeros).
bool roundInPlace(char* digits, size_t count, char next, bool restBeyond) {
  const bool up = next > '5' || (next == '5' && (restBeyond || (digits[count - 1] - '0') % 2 == 1));
  if (!up) return false;
  for (size_t i = count; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits[0] = '1';
  return true;
}

// The first `count` digits of an exact expansion rounded half to even; true when the rounding
// carried into a new leading digit.
bool roundTo(std::string_view digits, size_t count, std::string& kept) {
  kept.assign(digits, 0, count);
  kept.resize(count, '0');
  if (digits.size() <= count) return false;
  const bool restBeyond = digits.find_first_not_of('0', count + 1) != std::string_view::npos;
  return roundInPlace(kept.data(), count, digits[count], restBeyond);
}

}  // namespace

char* writeCsvFloat(char* out, float value) {
  char* const end = writeFloat(out, value);
  commaForPoint(out, end);
  return end;
}

std::string csvFloat(float value) {
  char text[kFloatText];
  return std::string(text, writeCsvFloat(text, value));
}

char* writeCsvDouble(char* out, double value) {
  if (std::signbit(value) && !std::isnan(value)) *out++ = '-';
  const double magnitude = std::fabs(value);
  if (std::isnan(value) || std::isinf(value)) {
    std::memcpy(out, std::isnan(value) ? "nan" : "inf", 3);
    return out + 3;
  }
  if (magnitude == 0) {
    *out++ = '0';
    return out;
  }
  int binary = 0;
  const double fraction = std::frexp(magnitude, &binary);  // magnitude = fraction * 2^binary
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int exponent = binary - 53;
  // Subnormals have fewer bits: the mantissa holds them exactly all the same.
  char expansion[kExactDigits];
  const std::string_view digits(expansion, exactDigits(mantissa, exponent, expansion));
  const long places = exponent >= 0 ? 0 : -exponent;
  const long first = static_cast<long>(digits.size()) - 1 - places;
  // The fewest significant digits that read back to the same double; 17 always do.
  char text[kDoubleText];
  char* end = text;
  std::string kept;
  for (size_t count = 1; count <= 17; ++count) {
    const long power = roundTo(digits, count, kept) ? first + 1 : first;
    end = layOut(text, kept.data(), count, power);
    double back = 0;
    if (decimalToDouble(std::string_view(text, static_cast<size_t>(end - text)), back) &&
        back == magnitude) {
      break;
    }
  }
  out = std::copy(text, end, out);
  commaForPoint(out - (end - text), out);
  return out;
}

char* writeCsvRatio(char* out, uint64_t part, uint64_t whole) {
  if (part == 0) {
    *out++ = '0';
    return out;
  }
  // Long division; `power` is that of the first significant digit.
  long power = 0;
  uint64_t rest = part;
  while (rest < whole) {
    rest *= 10;
    --power;
  }
  // The first digit, then fifteen after it: the fifteen kept and the one that rounds them.
  char digits[16];
  digits[0] = static_cast<char>('0' + rest / whole);
  rest %= whole;
  if (whole <= (uint64_t{1} << 24)) {
    // Every count of the programs: twelve digits, then three, each in one division, as the
    // rest times 10^12 still fits in 64 bits.
    constexpr uint64_t kTwelve = 1000000000000;
    uint64_t twelve = rest * kTwelve / whole;
    rest = rest * kTwelve % whole;
    uint64_t three = rest * 1000 / whole;
    rest = rest * 1000 % whole;
    for (int i = 15; i >= 13; --i, three /= 10) digits[i] = static_cast<char>('0' + three % 10);
    for (int i = 11; i >= 1; i -= 2, twelve /= 100)
      std::memcpy(digits + i, kPairs + 2 * (twelve % 100), 2);
  } else {
    for (int i = 1; i < 16; ++i) {
      rest *= 10;
      digits[i] = static_cast<char>('0' + rest / whole);
      rest %= whole;
    }
  }
  if (roundInPlace(digits, 15, digits[15], rest != 0)) ++power;
  char* const start = out;
  out = layOut(out, digits, 15, power);
  commaForPoint(start, out);
  return out;
}

std::string csvDouble(double value) {
  char text[kDoubleText];
  return std::string(text, writeCsvDouble(text, value));
}

CsvFile::CsvFile(ResultsSink& sink, std::string_view fileName) : sink_(&sink), buffer_(kPiece) {
  sink_->begin(fileName);
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  used_ =
      static_cast<size_t>(std::copy(kMark.begin(), kMark.end(), buffer_.data()) - buffer_.data());
}

CsvFile::~CsvFile() {
  close();
}

void CsvFile::row(std::span<const std::string_view> fields) {
  // The most a row can take: each field quoted with every byte doubled, the separators and
  // the line end.
  size_t most = 2;
  for (const std::string_view f : fields) most += 2 * f.size() + 3;
  if (used_ + most > buffer_.size()) {
    flush();
    if (most > buffer_.size()) buffer_.resize(most);
  }
  char* out = buffer_.data() + used_;
  bool first = true;
  for (const std::string_view f : fields) {
    if (!first) *out++ = ';';
    first = false;
    // A plain loop: the fields are short, and most are numbers.
    const bool plain = std::none_of(
        f.begin(), f.end(), [](char c) { return c == ';' || c == '"' || c == '\r' || c == '\n'; });
    if (plain) {
      out = std::copy(f.begin(), f.end(), out);
      continue;
    }
    *out++ = '"';
    for (const char c : f) {
      if (c == '"') *out++ = '"';
      *out++ = c;
    }
    *out++ = '"';
  }
  *out++ = '\r';
  *out++ = '\n';
  used_ = static_cast<size_t>(out - buffer_.data());
}

void CsvFile::flush() {
  if (used_ > 0) sink_->add(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

void CsvFile::close() {
  if (sink_ == nullptr) return;
  flush();
  sink_->end();
  sink_ = nullptr;
}
