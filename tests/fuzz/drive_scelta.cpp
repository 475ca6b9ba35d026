// scelta's driver: its sizes stay small (50 events by 50 alternatives at most), so every
// input runs as it stands. Its record is taken too, into a sink that checks each file's shape,
// so that a fault of the record is one of the run's.
#include "common/results/results_sink.hpp"
#include "scelta/scelta.hpp"
#include "tests/fuzz/drive.hpp"
#include "tests/support/program_texts.hpp"

namespace {

// Each file begun, written and ended in turn, with its byte-order mark first and CRLF last.
class CheckedSink final : public ResultsSink {
 public:
  void begin(std::string_view fileName) override {
    if (open_) fault("a file begun inside another");
    open_ = true;
    name_ = fileName;
    text_.clear();
  }
  void add(std::string_view text) override {
    if (!open_) fault("record text outside a file");
    text_ += text;
  }
  void end() override {
    if (!open_) fault("a file ended that was not begun");
    open_ = false;
    if (!text_.starts_with("\xEF\xBB\xBF") || !text_.ends_with("\r\n")) {
      fault(name_ + " lacks its byte-order mark or its last CRLF");
    }
  }
  void choiceDone() override {
    if (open_) fault("a choice done inside a file");
  }
  const std::string& faults() const { return faults_; }

 private:
  void fault(const std::string& what) {
    if (faults_.empty()) faults_ = what;
  }
  bool open_ = false;
  std::string name_, text_, faults_;
};

}  // namespace

std::string driveScelta(std::string_view bytes) {
  CheckedSink sink;
  const auto run = [&sink](Console& console) { return runScelta(console, &sink); };
  const std::string wrong = driveDialogue(bytes, run, texts::kSceltaFarewell);
  return wrong.empty() ? sink.faults() : wrong;
}
