// The record's CSV files: the fields of a row, the numbers with a decimal comma, and the
// buffer that hands a file to its sink in pieces.
#include "csv.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "decimal.hpp"

namespace {

constexpr size_t kPiece = size_t{1} << 16;  // a file goes to its sink in pieces of about this

void commaForPoint(char* from, char* to) {
  std::replace(from, to, '.', ',');
}

// The decimal digits of mantissa * 2^exponent (exponent >= 0) or of mantissa * 5^-exponent,
// most significant first, without leading zeros. A double's value is the second divided by
// 10^-exponent. Base 10^9 limbs, least significant first.
std::string exactDigits(uint64_t mantissa, int exponent) {
  constexpr uint64_t kBase = 1000000000;
  std::vector<uint64_t> limbs = {mantissa % kBase, (mantissa / kBase) % kBase,
                                 mantissa / kBase / kBase};
  const uint64_t prime = exponent >= 0 ? 2 : 5;
  for (int left = std::abs(exponent); left > 0;) {
    // At most 2^29 or 5^12 at a time, so that a limb times the factor fits in 64 bits.
    const int step = std::min(left, prime == 2 ? 29 : 12);
    uint64_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= prime;
    uint64_t carry = 0;
    for (uint64_t& limb : limbs) {
      const uint64_t product = limb * factor + carry;
      limb = product % kBase;
      carry = product / kBase;
    }
    for (; carry > 0; carry /= kBase) limbs.push_back(carry % kBase);
    left -= step;
  }
  while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
  std::string digits;
  for (size_t i = limbs.size(); i-- > 0;) {
    char nine[9];
    uint64_t limb = limbs[i];
    for (int d = 8; d >= 0; --d, limb /= 10) nine[d] = static_cast<char>('0' + limb % 10);
    size_t from = 0;
    if (i == limbs.size() - 1) {
      while (from < 8 && nine[from] == '0') ++from;
    }
    digits.append(nine + from, 9 - from);
  }
  return digits;
}

// The first `count` digits rounded half to even on the exact rest; true when the rounding
// carried into a new leading digit (the digits are then "1" and zeros).
bool roundTo(const std::string& digits, size_t count, std::string& kept) {
  kept.assign(digits, 0, count);
  if (digits.size() <= count) return false;
  const char next = digits[count];
  const bool restBeyond = digits.find_first_not_of('0', count + 1) != std::string::npos;
  const bool up = next > '5' || (next == '5' && (restBeyond || (kept.back() - '0') % 2 == 1));
  if (!up) return false;
  for (size_t i = count; i-- > 0;) {
    if (kept[i] != '9') {
      ++kept[i];
      return false;
    }
    kept[i] = '0';
  }
  kept.insert(kept.begin(), '1');
  kept.pop_back();
  return true;
}

// Significant digits and the power of ten of the first one, as text: plain for powers
// from -5 to 15, else one digit, the point, the rest and the exponent.
std::string layOut(const std::string& kept, long power) {
  std::string digits = kept;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const long count = static_cast<long>(digits.size());
  std::string text;
  if (power >= -5 && power <= 15) {
    if (power < 0) {
      text = "0." + std::string(static_cast<size_t>(-power - 1), '0') + digits;
    } else if (count <= power + 1) {
      text = digits + std::string(static_cast<size_t>(power + 1 - count), '0');
    } else {
      text = digits.substr(0, static_cast<size_t>(power + 1)) + "." +
             digits.substr(static_cast<size_t>(power + 1));
    }
    return text;
  }
  text = digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  text += power < 0 ? "e-" : "e+";
  const long magnitude = std::abs(power);
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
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
  const std::string digits = exactDigits(mantissa, exponent);
  const long places = exponent >= 0 ? 0 : -exponent;
  const long first = static_cast<long>(digits.size()) - 1 - places;
  // The fewest significant digits that read back to the same double; 17 always do.
  std::string text;
  for (size_t count = 1; count <= 17; ++count) {
    std::string kept;
    const long power = roundTo(digits, count, kept) ? first + 1 : first;
    text = layOut(kept, power);
    double back = 0;
    if (decimalToDouble(text, back) && back == magnitude) break;
  }
  std::memcpy(out, text.data(), text.size());
  commaForPoint(out, out + text.size());
  return out + text.size();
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
  std::string digits;
  for (int i = 0; i < 16; ++i) {
    digits += static_cast<char>('0' + rest / whole);
    rest = rest % whole * 10;
  }
  if (rest != 0) digits += '1';  // an exact rest beyond the digits kept breaks a tie
  std::string kept;
  if (roundTo(digits, 15, kept)) ++power;
  const std::string text = layOut(kept, power);
  std::memcpy(out, text.data(), text.size());
  commaForPoint(out, out + text.size());
  return out + text.size();
}

std::string csvDouble(double value) {
  char text[kDoubleText];
  return std::string(text, writeCsvDouble(text, value));
}

CsvFile::CsvFile(ResultsSink& sink, std::string_view fileName) : sink_(&sink) {
  sink_->begin(fileName);
  buffer_.reserve(kPiece + 4096);
  buffer_ = "\xEF\xBB\xBF";
}

CsvFile::~CsvFile() {
  close();
}

void CsvFile::field(std::string_view text) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    buffer_ += text;
    return;
  }
  buffer_ += '"';
  for (const char c : text) {
    if (c == '"') buffer_ += '"';
    buffer_ += c;
  }
  buffer_ += '"';
}

void CsvFile::row(std::span<const std::string_view> fields) {
  bool first = true;
  for (const std::string_view f : fields) {
    if (!first) buffer_ += ';';
    first = false;
    field(f);
  }
  buffer_ += "\r\n";
  if (buffer_.size() >= kPiece) {
    sink_->add(buffer_);
    buffer_.clear();
  }
}

void CsvFile::close() {
  if (sink_ == nullptr) return;
  if (!buffer_.empty()) sink_->add(buffer_);
  sink_->end();
  sink_ = nullptr;
}
