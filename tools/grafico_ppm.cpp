// Writes the graph of choice 4 as a PPM picture for the documentation: the means table of
// the population 1, 2, 3, 4 with samples of 3 drawn with replacement, drawn by the program.
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "memory_screen.hpp"
#include "palette.hpp"
#include "urna.hpp"

namespace {

// Nothing to read and every key already pressed.
class SilentConsole final : public Console {
 public:
  void clearScreen() override {}
  void write(std::string_view text) override { std::cerr << text; }
  std::optional<std::string> readWord() override { return std::nullopt; }
  bool waitKey() override { return true; }
};

// Keeps the picture when the program closes the screen.
class KeptScreen final : public MemoryScreen {
 public:
  KeptScreen(Console& console, std::optional<Canvas>& kept) : MemoryScreen(console), kept_(kept) {}
  void closegraph() override { kept_ = canvas(); }

 private:
  std::optional<Canvas>& kept_;
};

// The table that choice 2 builds for 1, 2, 3, 4 and n = 3: the means k / 3, k = 3 to 12.
Urna exampleTable() {
  Urna urna;
  const std::array<float, 10> frequency = {1, 3, 6, 10, 12, 12, 10, 6, 3, 1};
  for (int k = 3; k <= 12; ++k) {
    urna.matrix.push_back({static_cast<float>(k / 3.0), frequency[static_cast<size_t>(k - 3)]});
  }
  urna.num = 10;
  urna.ins = 2;
  return urna;
}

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
  const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
  if ((argc != 2 && argc != 3) || scale < 1 || scale > 8) {
    std::cerr << "usage: grafico_ppm FILE.ppm [SCALE 1 to 8]\n";
    return 2;
  }
  SilentConsole console;
  std::optional<Canvas> kept;
  Urna urna = exampleTable();
  grafico(console, urna, [&kept](Console& c) { return std::make_unique<KeptScreen>(c, kept); });
  if (!kept) return 1;
  std::ofstream out(argv[1], std::ios::binary);
  writePpm(*kept, scale, out);
  out.close();
  return out ? 0 : 1;
}
