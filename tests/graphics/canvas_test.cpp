// The in-memory canvas: integer lines with both end points, clipping at every edge, the
// built-in font and the colour numbers.
#include "urna/graphics/canvas.hpp"

#include <gtest/gtest.h>

#include "tests/graphics/pictures.hpp"
#include "tests/support/case_names.hpp"

namespace {

using pictures::region;
using pictures::rows;

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::string picture;  // the 8 x 5 pixels from (10, 10)
};

// Lets googletest show the case by its name in place of the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class CanvasLine : public testing::TestWithParam<LineCase> {};

// The picture covers only 8 x 5 pixels, so the count of lit pixels on the whole canvas must equal
// its number of '#': a pixel drawn anywhere else makes the two differ.
TEST_P(CanvasLine, DrawsTheIntegerLineWithBothEnds) {
  const LineCase& c = GetParam();
  Canvas canvas;
  canvas.line(c.x1, c.y1, c.x2, c.y2, 15);
  EXPECT_EQ(region(canvas, 10, 10, 8, 5), c.picture);
  EXPECT_EQ(pictures::litPixels(canvas).size(),
            static_cast<size_t>(std::count(c.picture.begin(), c.picture.end(), '#')));
}

// The sloping cases fix the rounding. ShallowRising climbs 3 rows in 6 columns: at x 11 the exact
// height is 12.5, and the pixel stays in row 13, nearer the start. Steep does the same with
// columns, keeping x 11 at y 11. ShallowLeftAndUp runs right to left, so the order of the end
// points is covered too.
INSTANTIATE_TEST_SUITE_P(
    Lines, CanvasLine,
    testing::Values(LineCase{"Point", 12, 11, 12, 11,
                             rows({"........", "..#.....", "........", "........", "........"})},
                    LineCase{"Across", 10, 12, 17, 12,
                             rows({"........", "........", "########", "........", "........"})},
                    LineCase{"Down", 13, 10, 13, 14,
                             rows({"...#....", "...#....", "...#....", "...#....", "...#...."})},
                    LineCase{"Diagonal", 10, 10, 14, 14,
                             rows({"#.......", ".#......", "..#.....", "...#....", "....#..."})},
                    LineCase{"ShallowRising", 10, 13, 16, 10,
                             rows({"......#.", "....##..", "..##....", "##......", "........"})},
                    LineCase{"ShallowLeftAndUp", 17, 14, 10, 11,
                             rows({"........", "##......", "..##....", "....##..", "......##"})},
                    LineCase{"Steep", 11, 10, 13, 14,
                             rows({".#......", ".#......", "..#.....", "..#.....", "...#...."})}),
    CaseName());

// A clipped line must light the same pixels as the whole line would. TopLeftCorner rises one row
// in two columns and passes through (0, 0), so columns 0 and 1 are in row 0, 2 and 3 in row 1, and
// 4 in row 2.
TEST(CanvasClip, LinesKeepTheirPixelsInsideAndLoseTheRest) {
  struct Edge {
    const char* name;
    int x1, y1, x2, y2;
    int rx, ry;  // region of 6 x 3 pixels
    std::string picture;
  };
  const Edge edges[] = {
      {"TopLeftCorner", -4, -2, 4, 2, 0, 0, rows({"##....", "..##..", "....#."})},
      {"Left", -5, 1, 3, 1, 0, 0, rows({"......", "####..", "......"})},
      {"Right", 636, 1, 700, 1, 634, 0, rows({"......", "..####", "......"})},
      {"Top", 2, -30, 2, 1, 0, 0, rows({"..#...", "..#...", "......"})},
      {"Bottom", 2, 478, 2, 900, 0, 477, rows({"......", "..#...", "..#..."})},
      {"BottomRightCorner", 637, 477, 645, 485, 634, 477, rows({"...#..", "....#.", ".....#"})},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    Canvas canvas;
    canvas.line(e.x1, e.y1, e.x2, e.y2, 15);
    EXPECT_EQ(region(canvas, e.rx, e.ry, 6, 3), e.picture);
    // Counts over the whole canvas, so that a pixel past one edge that came back in at another
    // would be noticed.
    EXPECT_EQ(pictures::litPixels(canvas).size(),
              static_cast<size_t>(std::count(e.picture.begin(), e.picture.end(), '#')));
  }
  // Lines wholly outside, and far outside, draw nothing and cost nothing.
  Canvas canvas;
  // The ends are 4000000000 apart, more than a 32-bit int holds, so the difference of the
  // coordinates must not be taken in that type. Walking the line pixel by pixel would also take
  // billions of steps.
  canvas.line(-2000000000, -5, 2000000000, -5, 15);
  canvas.line(700, -2000000000, 700, 2000000000, 15);
  canvas.line(2000000000, 2000000000, -2000000000, 2000000000, 15);
  EXPECT_TRUE(pictures::litPixels(canvas).empty());
}

TEST(CanvasClip, PixelsOutsideAreIgnoredAndTheCornersAreInside) {
  Canvas canvas;
  // Most of these points are one step past an edge in one coordinate while the other is still
  // valid, so each bound is tested by itself.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 479}, {639, 480}, {-5, 500}}) {
    canvas.plot(x, y, 15);
  }
  EXPECT_TRUE(pictures::litPixels(canvas).empty());
  canvas.plot(0, 0, 15);
  canvas.plot(639, 0, 2);
  canvas.plot(0, 479, 2);
  canvas.plot(639, 479, 15);
  EXPECT_EQ(canvas.at(0, 0), 15);
  EXPECT_EQ(canvas.at(639, 0), 2);
  EXPECT_EQ(canvas.at(0, 479), 2);
  EXPECT_EQ(canvas.at(639, 479), 15);
  // Reading outside the canvas gives colour 0, like an unlit pixel.
  EXPECT_EQ(canvas.at(640, 479), 0);
  EXPECT_EQ(pictures::litPixels(canvas).size(), 4u);
  // Colour numbers count modulo 16.
  canvas.plot(5, 5, 18);
  // 18 is 16 + 2, so the pixel holds colour 2.
  EXPECT_EQ(canvas.at(5, 5), 2);
}

// Each letter takes a cell 8 pixels wide and 8 high, so "y" starts at x 18. The two top rows of
// both glyphs are blank, which puts the first lit row at y 12 for a text placed at y 10.
TEST(CanvasText, LettersInTheFontWithThePositionAsTopLeftCorner) {
  Canvas canvas;
  canvas.text(10, 10, "xy", 15);
  EXPECT_EQ(region(canvas, 10, 10, 16, 8), rows({
                                               "................",
                                               "................",
                                               "##...##.##...##.",
                                               ".##.##..##...##.",
                                               "..###....##.##..",
                                               ".##.##....###...",
                                               "##...##...##....",
                                               "........###.....",
                                           }));
  // Recorded too, for the screens that show texts in letters of their own, until a clear.
  EXPECT_EQ(canvas.texts(), (std::vector<Canvas::Text>{{10, 10, "xy", 15}}));
  canvas.clear();
  EXPECT_TRUE(canvas.texts().empty());
  // A character without a glyph keeps its place and stays blank.
  Canvas spaced;
  spaced.text(10, 10, "?x", 2);
  // This is the third glyph row, at y 12. The first 8 columns belong to "?" and are blank, and "x"
  // follows from x 18. The letter o marks colour 2 as # marks 15.
  EXPECT_EQ(region(spaced, 10, 12, 16, 1), rows({"........oo...oo."}));
}

// At (-3, -4) the "x" loses its 3 left columns and 4 top rows, which leaves 6 lit pixels. At (636,
// 476) only the first 4 columns and rows of "y" fit, and two of those rows are blank, which leaves
// 4. Together they make the 10 counted at the end.
TEST(CanvasText, ClippedAtTheEdges) {
  Canvas canvas;
  canvas.text(-3, -4, "x", 15);
  canvas.text(636, 476, "y", 15);
  EXPECT_EQ(region(canvas, 0, 0, 5, 4), rows({"##...", ".##..", "..##.", "....."}));
  EXPECT_EQ(region(canvas, 636, 476, 4, 4), rows({"....", "....", "##..", "##.."}));
  EXPECT_EQ(pictures::litPixels(canvas).size(), 10u);
}

}  // namespace
