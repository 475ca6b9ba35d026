// The graph drawn in the terminal: how the canvas is fitted to the terminal, that every lit
// pixel lights its dot in the right colour, the labels in letters, and the trip to the
// alternate screen and back.
#include <gtest/gtest.h>

#include <map>

#include "tests/graphics/pictures.hpp"
#include "tests/graphics/screen_reader.hpp"
#include "tests/support/case_names.hpp"
#include "urna/graphics/memory_screen.hpp"
#include "urna/graphics/terminal_screen.hpp"
#include "urna/urna.hpp"

namespace {

// Both are SGR foreground codes, 32 for green and 97 for bright white, and are compared with the
// colour the reader keeps for each cell.
constexpr int kGreen = 32;  // the terminal's colours for the points and the axes
constexpr int kWhite = 97;

// Gives the bit of one dot in a Unicode braille pattern, which numbers the upper three rows down
// the left column and then down the right, and adds the fourth row last. Column 1, row 2 gives 1
// << 5 = 0x20, while row 3 breaks the pattern and needs its own case. With one dot per cell the
// result is always 1.
unsigned brailleBit(int column, int row) {
  if (row == 3) return column == 0 ? 0x40 : 0x80;
  return 1u << (row + 3 * column);
}

// The screen shows exactly the canvas reduced to dots: a lit pixel lights its dot, a dot is
// lit only by a lit pixel, and a cell holding a point is green, one holding only axes white.
// The texts stand in letters over the dots, and their pixels light no dot.
void expectShows(const ScreenReader& screen, const Canvas& canvas, const TerminalFit& fit,
                 bool unicode) {
  // What one cell must hold. A letter of 0 marks a cell made of dots, for which bits and green
  // count.
  struct Expected {
    unsigned bits = 0;
    bool green = false;
    char letter = 0;
  };
  const pictures::InTerminal shown = pictures::inTerminal(canvas, fit);
  std::map<std::pair<int, int>, Expected> cells;
  // Many pixels can fall on one cell, so the bits are joined with OR and a single green pixel
  // turns the whole cell green, whatever the order of the pixels. The quotient by the dots per
  // cell picks the cell, the remainder the dot inside it.
  for (const auto& [x, y, colour] : shown.dots) {
    const int dx = fit.dotX(x);
    const int dy = fit.dotY(y);
    Expected& cell = cells[{fit.top + dy / fit.dotsDown, fit.left + dx / fit.dotsAcross}];
    cell.bits |= brailleBit(dx % fit.dotsAcross, dy % fit.dotsDown);
    cell.green = cell.green || colour == 2;
  }
  // This must follow the dots: a letter replaces the whole expected cell, green included, so that
  // a letter over a point is still expected in white.
  for (const auto& [where, letter] : shown.letters) cells[where] = Expected{0, false, letter};
  int lit = 0;
  // Each lit cell must be an expected one, and the count at the end closes the other direction: as
  // the cells on the screen are distinct, equal numbers mean that no expected cell stayed blank.
  for (const auto& [where, cell] : screen.cells) {
    if (cell.code == U' ') continue;
    ++lit;
    SCOPED_TRACE(testing::Message() << "cell row " << where.first << " column " << where.second);
    const auto it = cells.find(where);
    ASSERT_NE(it, cells.end()) << "a lit cell with no lit pixel";
    if (it->second.letter != 0) {
      EXPECT_EQ(cell.code, static_cast<char32_t>(it->second.letter));
    } else if (unicode) {
      // U+2800 is the braille pattern with no dots, so a lit cell starts at U+2801; the offset
      // from U+2800 is the dot mask itself.
      ASSERT_GE(cell.code, U'\u2801');
      ASSERT_LE(cell.code, U'\u28FF');
      EXPECT_EQ(cell.code - U'\u2800', it->second.bits);
    } else {
      // In plain ASCII only the range of the character is checked, not which one stands for a dot.
      EXPECT_LT(cell.code, 0x7Fu);
    }
    EXPECT_EQ(cell.colour, it->second.green ? kGreen : kWhite);
  }
  EXPECT_EQ(lit, static_cast<int>(cells.size())) << "lit pixels whose cell stays blank";
}

// Builds the expected graph in memory, without grafico: the axes from putassi, then the ten points
// from the fixed table in colour 2. The canvas is returned by value because the screen that holds
// it ends with this function.
Canvas graphOfTheExample() {
  pictures::TerminalConsole console(false);
  MemoryScreen screen(console);
  int16_t dg = 0;
  int16_t mg = 0;
  screen.initgraph(dg, mg);
  putassi(screen, 1);
  for (const auto& [x, y] : pictures::kFourValuesThreeDrawsPoints) screen.putpixel(x, y, 2);
  return screen.canvas();
}

// Single pixels scattered everywhere, the edges included: none may vanish.
Canvas scattered() {
  Canvas canvas;
  // The first x shifts from row to row so that the pixels do not line up in columns: row 13 starts
  // at 91 % 17 = 6. As the step of 13 is odd, the rows alternate between white and green.
  for (int y = 0; y < Canvas::kHeight; y += 13) {
    for (int x = (y * 7) % 17; x < Canvas::kWidth; x += 17) canvas.plot(x, y, y % 2 ? 2 : 15);
  }
  // The loop reaches only the first of these corners: its last row is 468, and in row 0 it steps
  // over x = 639.
  canvas.plot(0, 0, 15);
  canvas.plot(639, 479, 2);
  canvas.plot(639, 0, 15);
  canvas.plot(0, 479, 15);
  return canvas;
}

// The width and height are in dots, the left and top margins in character cells.
struct FitCase {
  const char* name;
  DrawingConsole::Size size;
  bool unicode;
  int width, height, left, top;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminalFitting : public testing::TestWithParam<FitCase> {};

TEST_P(TerminalFitting, LargestPictureOfTheCanvasShapeThatFits) {
  const FitCase& c = GetParam();
  const TerminalFit fit = fitTerminal(c.size, c.unicode);
  EXPECT_EQ(fit.dotsAcross, c.unicode ? 2 : 1);
  EXPECT_EQ(fit.dotsDown, c.unicode ? 4 : 1);
  EXPECT_EQ(fit.width, c.width);
  EXPECT_EQ(fit.height, c.height);
  EXPECT_EQ(fit.left, c.left);
  EXPECT_EQ(fit.top, c.top);
  // A size with either side below 1 counts as unknown, and the bounds below are then those of 80 x
  // 24.
  const DrawingConsole::Size shown =
      c.size.columns < 1 || c.size.rows < 1 ? DrawingConsole::Size{80, 24} : c.size;
  // Dots are rounded up to whole cells, since a partly filled cell still takes its place: a
  // picture 1 dot high with 4 dots per cell needs (1 + 3) / 4 = 1 row.
  EXPECT_LE(fit.left + (fit.width + fit.dotsAcross - 1) / fit.dotsAcross, shown.columns);
  EXPECT_LE(fit.top + (fit.height + fit.dotsDown - 1) / fit.dotsDown, shown.rows);
  // The last pixel must land on the last dot, so the picture fills its whole width and height
  // without running past them.
  EXPECT_EQ(fit.dotX(639), fit.width - 1);
  EXPECT_EQ(fit.dotY(479), fit.height - 1);
}

// Braille on 80 x 24 offers 160 x 96 dots; the height limits the 4:3 picture to 128 x 96, which is
// 64 columns, leaving a margin of (80 - 64) / 2 = 8. In ASCII a cell counts as twice as high as
// wide, hence 64 x 24. Odd leftovers round down: 40 x 50 in braille takes 15 rows, and (50 - 15) /
// 2 gives 17.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TerminalFitting,
    testing::Values(FitCase{"Braille80x24", {80, 24}, true, 128, 96, 8, 0},
                    FitCase{"Ascii80x24", {80, 24}, false, 64, 24, 8, 0},
                    FitCase{"BrailleWide200x60", {200, 60}, true, 320, 240, 20, 0},
                    FitCase{"BrailleNarrow40x50", {40, 50}, true, 80, 60, 0, 17},
                    FitCase{
                        "BrailleHugeKeepsOnePixelPerDot", {1000, 500}, true, 640, 480, 340, 190},
                    FitCase{"AsciiHuge", {1000, 500}, false, 640, 240, 180, 130},
                    FitCase{"BrailleOneCell", {1, 1}, true, 2, 1, 0, 0},
                    FitCase{"AsciiOneCell", {1, 1}, false, 1, 1, 0, 0},
                    FitCase{"UnknownSizeAsEightyByTwentyFour", {0, 0}, true, 128, 96, 8, 0}),
    CaseName());

struct DrawCase {
  const char* name;
  DrawingConsole::Size size;
  bool unicode;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminalDrawing : public testing::TestWithParam<DrawCase> {};

TEST_P(TerminalDrawing, EveryLitPixelLightsItsDot) {
  const DrawCase& c = GetParam();
  const TerminalFit fit = fitTerminal(c.size, c.unicode);
  for (const Canvas& canvas : {graphOfTheExample(), scattered()}) {
    // A new reader for each canvas keeps the cells of one picture from being counted in the next.
    ScreenReader screen;
    // The switch to the alternate screen is fed by hand, because the picture is drawn here
    // directly and not through a terminal screen.
    screen.feed("\x1b[?1049h");
    screen.feed(drawInTerminal(canvas, fit, c.unicode));
    expectShows(screen, canvas, fit, c.unicode);
    EXPECT_EQ(screen.colour, 0) << "colours left set after the picture";
  }
}

// The sizes run from one dot per pixel at 1000 x 500 to a single cell, where the whole canvas
// folds into 2 x 1 dots.
INSTANTIATE_TEST_SUITE_P(Sizes, TerminalDrawing,
                         testing::Values(DrawCase{"Braille80x24", {80, 24}, true},
                                         DrawCase{"Ascii80x24", {80, 24}, false},
                                         DrawCase{"Braille132x43", {132, 43}, true},
                                         DrawCase{"Ascii20x7", {20, 7}, false},
                                         DrawCase{"Braille1000x500", {1000, 500}, true},
                                         DrawCase{"BrailleOneCell", {1, 1}, true}),
                         CaseName());

// Only the cell of the "y" varies with the layout; the "x" is expected in the same cell in all the
// cases.
struct LabelCase {
  const char* name;
  Urna table;
  bool unicode;
  std::pair<int, int> y;  // the cells of the labels on an 80 x 24 terminal, (row, column)
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminalLabels : public testing::TestWithParam<LabelCase> {};

// The labels are the letters themselves, white, in the cells of their top-left pixels; the
// cell beside the "x", which only the letter's pixels would light, stays blank.
TEST_P(TerminalLabels, AreLettersInTheirCells) {
  const LabelCase& c = GetParam();
  pictures::TerminalConsole console(true, c.unicode, {80, 24});
  ScreenReader screen;
  // The output is read while the graph waits for its key, so the checks below see the picture and
  // not what is written on leaving. The whole output is fed each time, which suits a single key
  // wait.
  console.onKey = [&] { screen.feed(console.out); };
  Urna urna = c.table;
  grafico(console, urna, openTerminalScreen);
  const Cell* x = screen.at(23, 69);
  const Cell* y = screen.at(c.y.first, c.y.second);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->code, U'x');
  EXPECT_EQ(y->code, U'y');
  EXPECT_EQ(x->colour, kWhite);
  EXPECT_EQ(y->colour, kWhite);
  // Each cell spans 640 / 64 = 10 pixels here, so an 8-pixel letter can reach into the next one. A
  // cell that the reader does not have and one holding a space both count as blank.
  const Cell* beside = screen.at(23, 70);
  EXPECT_TRUE(beside == nullptr || beside->code == U' ');
}

// Braille and ASCII share the expected cells because both pictures are 64 columns wide with a
// margin of 8. The table with the single mean -1.5 moves the "y" 30 cells to the right, to column
// 38.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TerminalLabels,
    testing::Values(LabelCase{"LeftBraille", pictures::fourValuesThreeDraws(), true, {0, 8}},
                    LabelCase{"LeftAscii", pictures::fourValuesThreeDraws(), false, {0, 8}},
                    LabelCase{"MiddleBraille", pictures::tableOf({{-1.5f, 3}}), true, {0, 38}},
                    LabelCase{"MiddleAscii", pictures::tableOf({{-1.5f, 3}}), false, {0, 38}}),
    CaseName());

TEST(TerminalScreen, AlternateScreenWhileTheGraphIsUpThenBack) {
  for (const bool unicode : {true, false}) {
    SCOPED_TRACE(unicode ? "braille" : "ascii");
    pictures::TerminalConsole console(true, unicode, {100, 30});
    ScreenReader screen;
    // Marks how much output the reader has already had, so that the bytes written after the key
    // wait can be fed on their own, without replaying the entry.
    size_t seen = 0;
    // Without this flag the test could pass with the checks in the callback never run.
    bool checked = false;
    console.onKey = [&] {
      screen.feed(std::string_view(console.out).substr(seen));
      seen = console.out.size();
      EXPECT_TRUE(screen.alternate);
      EXPECT_TRUE(screen.cursorHidden);
      expectShows(screen, graphOfTheExample(), fitTerminal({100, 30}, unicode), unicode);
      checked = true;
    };
    Urna urna = pictures::fourValuesThreeDraws();
    grafico(console, urna, openTerminalScreen);
    // The rest of the output must undo the entry: main screen, visible cursor and default colour.
    screen.feed(std::string_view(console.out).substr(seen));
    EXPECT_TRUE(checked);
    EXPECT_EQ(console.keyWaits, 1);
    EXPECT_FALSE(screen.alternate);
    EXPECT_FALSE(screen.cursorHidden);
    EXPECT_EQ(screen.entered, 1);
    EXPECT_EQ(screen.left, 1);
    EXPECT_EQ(screen.colour, 0);
    if (!unicode) {
      EXPECT_TRUE(std::all_of(console.out.begin(), console.out.end(), [](char c) {
        // The cast matters where char is signed: a byte such as 0xE2 would be negative there and
        // pass as below 0x80.
        return static_cast<unsigned char>(c) < 0x80;
      })) << "bytes beyond plain ASCII";
    }
  }
}

TEST(TerminalScreen, LeavesTheAlternateScreenEvenWhenNotClosed) {
  pictures::TerminalConsole console;
  {
    const auto screen = openTerminalScreen(console);
    ASSERT_NE(screen, nullptr);
    int16_t dg = 0;
    int16_t mg = 0;
    screen->initgraph(dg, mg);
  }
  ScreenReader reader;
  reader.feed(console.out);
  EXPECT_EQ(reader.entered, 1);
  EXPECT_EQ(reader.left, 1);
  EXPECT_FALSE(reader.cursorHidden);
}

TEST(TerminalScreen, NoneWhenOutputIsNotATerminal) {
  pictures::TerminalConsole console(false);
  // The refusal must come before anything is written, so that redirected output gets no control
  // sequences.
  EXPECT_EQ(openTerminalScreen(console), nullptr);
  EXPECT_TRUE(console.out.empty());
}

}  // namespace
