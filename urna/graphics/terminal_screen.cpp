// The graph drawn with characters on the terminal's alternate screen; the text screen comes
// back untouched when the graph closes. Every escape sequence comes from escapes.hpp.
#include "urna/graphics/terminal_screen.hpp"

#include <algorithm>
#include <vector>

#include "common/console/escapes.hpp"
#include "common/text/utf8.hpp"
#include "urna/graphics/font.hpp"
#include "urna/graphics/memory_screen.hpp"
#include "urna/graphics/palette.hpp"

namespace {

constexpr DrawingConsole::Size kUsualSize{80, 24};

// The colour a cell shows when several colours fall on it: anything drawn in a colour of
// its own (the points) shows through the default white of the axes.
uint8_t mix(uint8_t a, uint8_t b) {
  if (a == colour::kBlack || a == colour::kWhite) return b == colour::kBlack ? a : b;
  if (b == colour::kBlack || b == colour::kWhite) return a;
  return std::max(a, b);
}

// The canvas reduced to dots: the mixed colour of the pixels that fall on each dot.
struct Dots {
  int width;
  int height;
  std::vector<uint8_t> colour;

  uint8_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return colour::kBlack;
    return colour[static_cast<size_t>(y) * width + x];
  }
};

// The canvas without the pixels of its texts (those still in the text's colour), which the
// terminal shows as letters instead.
Canvas withoutTexts(const Canvas& canvas) {
  Canvas plain = canvas;
  for (const Canvas::Text& t : canvas.texts()) {
    font::eachPixel(t.x, t.y, t.text, [&](int64_t px, int64_t py) {
      if (px < 0 || py < 0 || px >= Canvas::kWidth || py >= Canvas::kHeight) return;
      const int x = static_cast<int>(px);
      const int y = static_cast<int>(py);
      if (plain.at(x, y) == t.colour) plain.plot(x, y, colour::kBlack);
    });
  }
  return plain;
}

Dots reduce(const Canvas& canvas, const TerminalFit& fit) {
  Dots dots{fit.width, fit.height, std::vector<uint8_t>(size_t(fit.width) * fit.height, 0)};
  for (int y = 0; y < Canvas::kHeight; ++y) {
    const int dy = fit.dotY(y);
    for (int x = 0; x < Canvas::kWidth; ++x) {
      const uint8_t c = canvas.at(x, y);
      if (c == colour::kBlack) continue;
      uint8_t& dot = dots.colour[static_cast<size_t>(dy) * fit.width + fit.dotX(x)];
      dot = mix(dot, c);
    }
  }
  return dots;
}

// A braille character: bit i of the pattern raises dot i of the cell's standard numbering.
void appendBraille(std::string& out, unsigned pattern) {
  utf8::append(out, 0x2800 + pattern);
}

// Bits of the braille dots by column and row within the cell.
constexpr unsigned kBrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// A plain character that follows the dots of the same colour around it, so lines stay lines
// and a point beside an axis stays a point.
char asciiShape(const Dots& dots, int x, int y) {
  const uint8_t c = dots.at(x, y);
  const auto same = [&](int dx, int dy) { return dots.at(x + dx, y + dy) == c; };
  const bool across = same(-1, 0) || same(1, 0);
  const bool down = same(0, -1) || same(0, 1);
  if (across && down) return '+';
  if (across) return '-';
  if (down) return '|';
  if (same(1, -1) || same(-1, 1)) return '/';
  if (same(-1, -1) || same(1, 1)) return '\\';
  return '*';
}

void appendCursorTo(std::string& out, int row, int column) {
  out += esc::graph::kCursorTo;
  out += std::to_string(row);
  out += esc::graph::kCursorToSeparator;
  out += std::to_string(column);
  out += esc::graph::kCursorToEnd;
}

// The colour and the Braille dots of one character cell: the colours of its dots mixed.
struct Cell {
  uint8_t shade = colour::kBlack;
  unsigned pattern = 0;
};

Cell cellAt(const Dots& dots, const TerminalFit& fit, int col, int row) {
  Cell cell;
  for (int dy = 0; dy < fit.dotsDown; ++dy) {
    for (int dx = 0; dx < fit.dotsAcross; ++dx) {
      const uint8_t c = dots.at(col * fit.dotsAcross + dx, row * fit.dotsDown + dy);
      if (c == colour::kBlack) continue;
      cell.shade = mix(cell.shade, c);
      cell.pattern |= kBrailleBit[dy][dx];
    }
  }
  return cell;
}

// Each text in letters, from the cell of its top-left pixel on, over the dots; what would
// run past the picture's last column is left out.
// `current` is the colour the terminal writes in, kept up to date.
void appendTexts(std::string& out, const Canvas& canvas, const TerminalFit& fit, int columns,
                 int& current) {
  for (const Canvas::Text& t : canvas.texts()) {
    if (t.x < 0 || t.y < 0 || t.x >= Canvas::kWidth || t.y >= Canvas::kHeight) continue;
    const int col = fit.dotX(t.x) / fit.dotsAcross;
    const std::string_view shown =
        std::string_view(t.text).substr(0, static_cast<size_t>(columns - col));
    if (shown.empty()) continue;
    appendCursorTo(out, fit.top + fit.dotY(t.y) / fit.dotsDown + 1, fit.left + col + 1);
    if (t.colour != current) {
      out += esc::graph::kTextColour[t.colour];
      current = t.colour;
    }
    for (const char c : shown) out += c >= ' ' && c <= '~' ? c : ' ';
  }
}

class TerminalScreen final : public MemoryScreen {
 public:
  explicit TerminalScreen(DrawingConsole& console) : MemoryScreen(console) {}
  ~TerminalScreen() override { leave(); }

  void initgraph(int16_t& driver, int16_t& mode) override {
    MemoryScreen::initgraph(driver, mode);
    if (!shown_) {
      // The console keeps the record, and asks for the picture again after a stop or a
      // resize during the key wait.
      console().setScreenState({.alternateScreen = true, .cursorHidden = true, .coloured = true},
                               [this] { redraw(); });
      shown_ = true;
    }
    console().write(esc::kClearScreen);
  }

  bool waitKey() override {
    if (shown_) draw();
    return MemoryScreen::waitKey();
  }

  void closegraph() override { leave(); }

 private:
  void draw() {
    const bool unicode = console().unicode();
    const TerminalFit fit = fitTerminal(console().size().value_or(kUsualSize), unicode);
    console().write(drawInTerminal(canvas(), fit, unicode));
  }

  void redraw() {
    console().write(esc::kClearScreen);
    draw();
  }

  void leave() {
    if (!shown_) return;
    shown_ = false;
    console().setScreenState({});
  }

  bool shown_ = false;
};

}  // namespace

TerminalFit fitTerminal(DrawingConsole::Size size, bool unicode) {
  if (size.columns < 1 || size.rows < 1) size = kUsualSize;
  TerminalFit fit;
  fit.dotsAcross = unicode ? 2 : 1;
  fit.dotsDown = unicode ? 4 : 1;
  // A dot is (2 x dotsAcross / dotsDown) times as tall as it is wide; the picture keeps
  // the canvas's 4 : 3 on the screen.
  const int64_t across = int64_t{size.columns} * fit.dotsAcross;
  const int64_t down = int64_t{size.rows} * fit.dotsDown;
  const int64_t tall = 2 * fit.dotsAcross;  // dot height over width is tall / dotsDown
  // Widest picture: width w needs w * 3 * dotsDown / (4 * tall) rows of dots.
  int64_t width = std::min<int64_t>(across, Canvas::kWidth);
  int64_t height = width * 3 * fit.dotsDown / (4 * tall);
  if (height > down) {
    height = down;
    width = height * 4 * tall / (3 * fit.dotsDown);
  }
  fit.width = static_cast<int>(std::clamp<int64_t>(width, 1, Canvas::kWidth));
  fit.height = static_cast<int>(std::clamp<int64_t>(height, 1, Canvas::kHeight));
  const int columns = (fit.width + fit.dotsAcross - 1) / fit.dotsAcross;
  const int rows = (fit.height + fit.dotsDown - 1) / fit.dotsDown;
  fit.left = std::max(0, (size.columns - columns) / 2);
  fit.top = std::max(0, (size.rows - rows) / 2);
  return fit;
}

std::string drawInTerminal(const Canvas& canvas, const TerminalFit& fit, bool unicode) {
  const Dots dots = reduce(withoutTexts(canvas), fit);
  const int columns = (fit.width + fit.dotsAcross - 1) / fit.dotsAcross;
  const int rows = (fit.height + fit.dotsDown - 1) / fit.dotsDown;
  std::string out;
  int current = -1;
  for (int row = 0; row < rows; ++row) {
    bool placed = false;  // the cursor stands after the last cell written in this row
    int blanks = 0;
    for (int col = 0; col < columns; ++col) {
      const auto [shade, pattern] = cellAt(dots, fit, col, row);
      if (shade == colour::kBlack) {
        ++blanks;
        continue;
      }
      if (!placed) {
        appendCursorTo(out, fit.top + row + 1, fit.left + col + 1);
        placed = true;
      } else {
        out.append(static_cast<size_t>(blanks), ' ');
      }
      blanks = 0;
      if (shade != current) {
        out += esc::graph::kTextColour[shade];
        current = shade;
      }
      if (unicode) {
        appendBraille(out, pattern);
      } else {
        out += asciiShape(dots, col, row);
      }
    }
  }
  appendTexts(out, canvas, fit, columns, current);
  out += esc::graph::kResetColours;
  return out;
}

std::unique_ptr<Screen> openTerminalScreen(DrawingConsole& console) {
  if (!console.isTerminal()) return nullptr;
  return std::make_unique<TerminalScreen>(console);
}
