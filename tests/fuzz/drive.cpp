// The console a fuzz input talks to, the checks on how a dialogue ended, and urna's driver
// with its guard on sampling work.
#include "tests/fuzz/drive.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "common/text/entry.hpp"
#include "tests/support/program_texts.hpp"
#include "tests/support/scripted_console.hpp"
#include "urna/graphics/memory_screen.hpp"
#include "urna/urna.hpp"

namespace {

// A program that keeps asking after the end, or writes without end, is stopped by this
// exception so that the run reports the fault instead of hanging.
struct Runaway {
  std::string what;
};

constexpr int kAsksAfterEnd = 1000;
constexpr size_t kOutputLimit = size_t{256} << 20;
constexpr size_t kScreenKept = 8192;

bool validUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // Most of the text is ASCII: eight bytes at a time while none has its high bit set.
    uint64_t eight = 0;
    if (text.size() - i >= sizeof eight) {
      std::memcpy(&eight, text.data() + i, sizeof eight);
      if ((eight & 0x8080808080808080u) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, point = lead & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Words come from a scripted console; the output is checked as it comes and only the end
// of the current screen is kept, since large tables can run to many megabytes.
class FuzzConsole final : public DrawingConsole {
 public:
  FuzzConsole(const std::vector<std::string>& words, const WordGate& gate) : gate_(gate) {
    for (const std::string& word : words) script_.pushWord(word);
  }

  void clearScreen() override {
    screen_.clear();
    afterEnd("a cleared screen");
  }
  void write(std::string_view text) override {
    written_ += text.size();
    if (written_ > kOutputLimit) throw Runaway{"the output ran beyond 256 MiB"};
    if (!validUtf8(text)) fail("a text that is not UTF-8: " + std::string(text.substr(0, 80)));
    if (ended_) writtenAfterEnd_ += text;
    screen_ += text;
    if (screen_.size() > 2 * kScreenKept) screen_.erase(0, screen_.size() - kScreenKept);
    keyLast_ = false;
  }
  std::optional<std::string> readWord() override {
    if (!ended_ && script_.wordsLeft() > 0) {
      std::optional<std::string> word = script_.readWord();
      if (!gate_ || gate_(screen_, *word)) return word;
    }
    end();
    return std::nullopt;
  }
  bool waitKey() override {
    if (!ended_ && script_.wordsLeft() > 0) {
      keyLast_ = true;
      return true;
    }
    end();
    return false;
  }
  void progress(double fraction) override {
    if (!(fraction >= 0 && fraction <= 1)) fail("progress outside 0 to 1");
  }

  bool ended() const { return ended_; }
  const std::string& writtenAfterEnd() const { return writtenAfterEnd_; }
  const std::string& screen() const { return screen_; }
  bool keyLast() const { return keyLast_; }
  const std::string& failure() const { return failure_; }

 private:
  void end() {
    if (ended_ && ++asksAfterEnd_ > kAsksAfterEnd) {
      throw Runaway{"asks for input again and again after the input has ended"};
    }
    ended_ = true;
  }
  void afterEnd(const char* what) {
    if (ended_) fail(std::string("after the end of input: ") + what);
  }
  void fail(std::string what) {
    if (failure_.empty()) failure_ = std::move(what);
  }

  ScriptedConsole script_;
  WordGate gate_;
  std::string screen_;
  std::string writtenAfterEnd_;
  std::string failure_;
  size_t written_ = 0;
  int asksAfterEnd_ = 0;
  bool ended_ = false;
  bool keyLast_ = false;
};

// How many samples choice 2 (with replacement) or 3 (without) enumerates for N and n,
// or anything above the program's limit when it refuses them.
double samples(int choice, int bigN, int n) {
  constexpr double kLimit = 16777216;
  double count = 1;
  if (choice == 2) {
    for (int i = 0; i < n && count <= kLimit; ++i) count *= bigN;
    return count;
  }
  const int k = std::min(n, bigN - n);
  for (int i = 1; i <= k && count <= kLimit; ++i) count = count * (bigN - k + i) / i;
  return count;
}

// The whole number a bounded prompt or the menu would take from the word, if any.
std::optional<int16_t> accepted(const std::string& word, int lo, int hi) {
  return wholeWithin(makeToken(word), static_cast<int16_t>(lo), static_cast<int16_t>(hi));
}

// The in-memory screen of every graph of the process, on one canvas: each graph clears it as
// it opens, and a new canvas of 300 KB for each is a sizeable share of a fuzzer's time. Key
// waits go to the console of the graph's own run.
class SharedScreen final : public Screen {
 public:
  explicit SharedScreen(Console& console) : console_(console) {}

  void initgraph(int16_t& driver, int16_t& mode) override { drawn().initgraph(driver, mode); }
  int getmaxx() const override { return drawn().getmaxx(); }
  int getmaxy() const override { return drawn().getmaxy(); }
  void line(int x1, int y1, int x2, int y2) override { drawn().line(x1, y1, x2, y2); }
  void outtextxy(int x, int y, std::string_view text) override { drawn().outtextxy(x, y, text); }
  void putpixel(int x, int y, int colour) override { drawn().putpixel(x, y, colour); }
  void closegraph() override { drawn().closegraph(); }
  bool waitKey() override { return console_.waitKey(); }

 private:
  static MemoryScreen& drawn() {
    static ScriptedConsole noKeys;  // never asked: key waits are the run's
    static MemoryScreen screen(noKeys);
    return screen;
  }

  Console& console_;
};

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::vector<std::string> splitWords(std::string_view bytes) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    words.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string driveDialogue(std::string_view bytes, const std::function<int(DrawingConsole&)>& run,
                          std::string_view farewell, const WordGate& gate) {
  FuzzConsole console(splitWords(bytes), gate);
  int status = 0;
  try {
    status = run(console);
  } catch (const Runaway& runaway) {
    return runaway.what;
  } catch (const std::exception& e) {
    return std::string("an exception left the program: ") + e.what();
  } catch (...) {
    return "an exception left the program";
  }
  if (status != 0) return "exit status " + std::to_string(status);
  if (!console.failure().empty()) return console.failure();
  if (console.ended()) {
    if (console.writtenAfterEnd().size() > 1 ||
        (!console.writtenAfterEnd().empty() && console.writtenAfterEnd() != "\n")) {
      return "wrote more than one line break after the end of input";
    }
  } else if (!endsWith(console.screen(), farewell) || !console.keyLast()) {
    return "stopped before the end of input, and not on its farewell";
  }
  return {};
}

bool UrnaGuard::operator()(std::string_view screen, const std::string& word) {
  static constexpr std::string_view kNote = "\n\tNB: 2<n<";
  if (endsWith(screen, "\n\tn: ")) {
    const size_t at = screen.rfind(kNote);
    if (at == std::string_view::npos) return true;
    const int bigN = std::atoi(std::string(screen.substr(at + kNote.size(), 3)).c_str());
    if (const auto n = accepted(word, 2, bigN)) bigN_ = bigN, n_ = static_cast<int>(*n);
  } else if (endsWith(screen, "\n\tscelta: ") && bigN_ > 0) {
    const auto choice = accepted(word, 1, 5);
    if (choice && (*choice == 2 || *choice == 3)) {
      const double count = samples(static_cast<int>(*choice), bigN_, n_);
      if (count > 16777216) return true;  // refused at once
      if (spent_ + count > kUrnaSampleBudget) {
        refused_ = true;
        return false;
      }
      spent_ += count;
    }
  }
  return true;
}

std::string driveUrna(std::string_view bytes) {
  UrnaGuard guard;
  return driveUrna(bytes, guard);
}

std::string driveUrna(std::string_view bytes, UrnaGuard& guard) {
  // The graph is drawn on the in-memory screen, so its plotting is fuzzed too.
  const auto run = [](DrawingConsole& console) {
    return runUrna(console, [](DrawingConsole& c) { return std::make_unique<SharedScreen>(c); });
  };
  return driveDialogue(bytes, run, texts::kUrnaFarewell, std::ref(guard));
}
