// The results' files in the Italian spreadsheet convention: UTF-8 with a byte-order mark,
// ';' between fields, CRLF line ends, numbers with a decimal comma. One file is written
// row by row into a buffer that goes to the sink in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/results/results_sink.hpp"
#include "common/text/format.hpp"

// Room for the longest text of csvDouble.
inline constexpr size_t kDoubleText = 32;

// A float as the dialogue prints it (writeFloat), with a decimal comma; returns its end.
char* writeCsvFloat(char* out, float value);
std::string csvFloat(float value);
// A double as the shortest text that reads back to the same double, in plain notation when
// its exponent is from -5 to 15 and in exponent notation ("1,5e+20") beyond; "inf", "-inf",
// "nan" as the floats. The same digits on every platform.
char* writeCsvDouble(char* out, double value);
std::string csvDouble(double value);
// The exact quotient of two whole numbers (0 <= part <= whole, whole > 0) rounded half to
// even to 15 significant digits, laid out as csvDouble lays out its digits; cheap enough for
// every row of a table of millions.
char* writeCsvRatio(char* out, uint64_t part, uint64_t whole);

// One file of the record: begun when made (with its byte-order mark), ended by close() or
// when it goes away.
class CsvFile {
 public:
  CsvFile(ResultsSink& sink, std::string_view fileName);
  ~CsvFile();
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;

  // One row: the fields joined by ';', then CRLF. A field holding ';', '"' or a line end is
  // quoted, its quotes doubled.
  void row(std::span<const std::string_view> fields);
  void row(std::initializer_list<std::string_view> fields) {
    row(std::span<const std::string_view>(fields.begin(), fields.size()));
  }
  // Fields made as strings, as many as a table has columns.
  void row(const std::vector<std::string>& fields) {
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    row(std::span<const std::string_view>(views));
  }
  void close();

 private:
  void flush();
  ResultsSink* sink_;
  std::vector<char> buffer_;  // a piece of the file, sent when the next row would not fit
  size_t used_ = 0;
};
