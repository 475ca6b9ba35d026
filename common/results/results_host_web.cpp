// The record in the page: each file goes to the host in chunks, as the program writes it
// (web/worker.js gathers them into one Blob a file and posts it to the page).
#include <emscripten.h>

#include <string>

#include "common/results/results_host.hpp"

// A host without these calls (the node runner) takes no record.
EM_JS(int, webHasResults, (), { return Module.host && Module.host.results ? 1 : 0; });
// One chunk of a file: its name, its bytes, and whether it is the file's last (possibly
// empty) chunk.
EM_JS(void, webResults, (const char* name, int nameSize, const char* data, int size, int last), {
  Module.host.results(UTF8ToString(name, nameSize), HEAPU8.slice(data, data + size), last != 0);
});
EM_JS(void, webResultsDiscard, (const char* name, int nameSize), {
  if (Module.host.resultsDiscard) Module.host.resultsDiscard(UTF8ToString(name, nameSize));
});
EM_JS(void, webResultsDone, (), {
  if (Module.host.resultsDone) Module.host.resultsDone();
});

namespace {

class HostResults final : public ResultsSink {
 public:
  void begin(std::string_view fileName) override { name_ = fileName; }
  void add(std::string_view text) override {
    if (!text.empty()) send(text, false);
  }
  void end() override { send({}, true); }
  void discard(std::string_view fileName) override {
    webResultsDiscard(fileName.data(), static_cast<int>(fileName.size()));
  }
  void choiceDone() override { webResultsDone(); }

 private:
  void send(std::string_view text, bool last) {
    webResults(name_.data(), static_cast<int>(name_.size()), text.data(),
               static_cast<int>(text.size()), last ? 1 : 0);
  }
  std::string name_;
};

}  // namespace

std::unique_ptr<ResultsSink> openHostResults() {
  if (webHasResults() == 0) return nullptr;
  return std::make_unique<HostResults>();
}
