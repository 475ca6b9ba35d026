// Writes the graph of choice 4 as a PPM picture for the documentation: the means table of a
// population sampled with replacement (1, 2, 3, 4 in samples of 3 unless told), as drawn.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "urna/graphics/memory_screen.hpp"
#include "urna/graphics/palette.hpp"
#include "urna/urna.hpp"

namespace {

// Types the dialogue that leads to the graph, presses every key at once and shows nothing.
class TypingConsole final : public DrawingConsole {
 public:
  explicit TypingConsole(std::vector<std::string> words) : words_(std::move(words)) {}
  void clearScreen() override {}
  void write(std::string_view) override {}
  std::optional<std::string> readWord() override {
    if (next_ == words_.size()) return std::nullopt;
    return words_[next_++];
  }
  bool waitKey() override { return true; }

 private:
  std::vector<std::string> words_;
  size_t next_ = 0;
};

// Keeps the picture when the program closes the screen.
class KeptScreen final : public MemoryScreen {
 public:
  KeptScreen(DrawingConsole& console, std::optional<Canvas>& kept)
      : MemoryScreen(console), kept_(kept) {}
  void closegraph() override { kept_ = canvas(); }

 private:
  std::optional<Canvas>& kept_;
};

// Each canvas pixel becomes a square of scale x scale, as the window shows it.
void writePpm(const Canvas& canvas, int scale, std::ostream& out) {
  out << "P6\n" << Canvas::kWidth * scale << ' ' << Canvas::kHeight * scale << "\n255\n";
  for (int y = 0; y < Canvas::kHeight * scale; ++y) {
    for (int x = 0; x < Canvas::kWidth * scale; ++x) {
      const uint32_t rgb = colour::kRgb[canvas.at(x / scale, y / scale)];
      out.put(static_cast<char>(rgb >> 16)).put(static_cast<char>(rgb >> 8));
      out.put(static_cast<char>(rgb));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc >= 3 ? std::atoi(argv[2]) : 1;
  if (argc < 2 || argc == 4 || argc > 504 || scale < 1 || scale > 8) {
    std::cerr << "usage: grafico_ppm FILE.ppm [SCALE 1 to 8 [n VALUE...]]\n";
    return 2;
  }
  // Choice 1 with the population and the sample size, choice 2, the graph, farewell.
  std::vector<std::string> words = {"1", "4", "1", "2", "3", "4", "3"};
  if (argc > 4) {
    words = {"1", std::to_string(argc - 4)};
    words.insert(words.end(), argv + 4, argv + argc);
    words.push_back(argv[3]);
  }
  words.insert(words.end(), {"2", "4", "5"});
  TypingConsole console(std::move(words));
  std::optional<Canvas> kept;
  runUrna(console, [&kept](DrawingConsole& c) { return std::make_unique<KeptScreen>(c, kept); });
  if (!kept) return 1;
  std::ofstream out(argv[1], std::ios::binary);
  writePpm(*kept, scale, out);
  out.close();
  return out ? 0 : 1;
}
