// A results sink for tests: the files kept in memory, with the calls in the order they came.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/results/results_sink.hpp"

class MemorySink final : public ResultsSink {
 public:
  void begin(std::string_view fileName) override {
    open = fileName;
    files[open].clear();
    calls.push_back("begin " + open);
  }
  void add(std::string_view text) override {
    files[open] += text;
    largestPiece = std::max(largestPiece, text.size());
    ++pieces;
  }
  void end() override {
    calls.push_back("end " + open);
    open.clear();
  }
  void discard(std::string_view fileName) override {
    files.erase(std::string(fileName));
    calls.push_back("discard " + std::string(fileName));
  }
  void choiceDone() override { calls.push_back("done"); }

  std::map<std::string, std::string> files;
  std::vector<std::string> calls;
  std::string open;
  size_t largestPiece = 0;
  size_t pieces = 0;
};

// A CSV file of the record as rows of fields: the byte-order mark and the CRLF line ends are
// required, and the fields hold no quotes.
inline std::vector<std::vector<std::string>> csvRows(const std::string& file) {
  std::vector<std::vector<std::string>> rows;
  if (file.rfind("\xEF\xBB\xBF", 0) != 0) return rows;
  size_t at = 3;
  while (at < file.size()) {
    const size_t end = file.find("\r\n", at);
    if (end == std::string::npos) return {};
    std::vector<std::string> fields;
    size_t from = at;
    for (size_t semi; (semi = file.find(';', from)) < end; from = semi + 1) {
      fields.push_back(file.substr(from, semi - from));
    }
    fields.push_back(file.substr(from, end - from));
    rows.push_back(std::move(fields));
    at = end + 2;
  }
  return rows;
}
