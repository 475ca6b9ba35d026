// The transcript of --trascrizione: a console that passes everything on to the real one and
// keeps, in a file, the dialogue as the user saw it: the texts written, each word typed on a
// line of its own, a line end for each clear. No control sequence, no progress bar and no
// graph drawn in the terminal reach the file.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "common/console/drawing_console.hpp"
#include "common/console/escape_split.hpp"

class TranscriptConsole final : public DrawingConsole {
 public:
  // `file` is open for writing; the transcript does not close it.
  TranscriptConsole(DrawingConsole& console, std::FILE* file);

  void clearScreen() override;
  void write(std::string_view text) override;
  std::optional<std::string> readWord() override;
  bool waitKey() override;
  bool waitKeyOr(const std::function<bool()>& elsewhere, int sliceMilliseconds) override;
  bool isTerminal() const override { return console_.isTerminal(); }
  bool unicode() const override { return console_.unicode(); }
  std::optional<Size> size() const override { return console_.size(); }
  void progress(double fraction) override { console_.progress(fraction); }
  void progressDone() override { console_.progressDone(); }
  std::error_code close() override;

  // The system's error number of the first write to the file that failed; none while all
  // have gone.
  std::optional<int> failure() const { return failure_; }

 private:
  void changeScreen(const ScreenState& from, const ScreenState& to,
                    std::function<void()> redraw) override;
  void keep(std::string_view text);
  void flush();

  DrawingConsole& console_;
  std::FILE* file_;
  EscapeSplitter splitter_;
  bool lineOpen_ = false;  // the file's last line has no line end yet
  std::optional<int> failure_;
};
