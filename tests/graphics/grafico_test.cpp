// Choice 4 on the in-memory screen: the axes of both layouts pixel by pixel, the points of
// the means table and their scales, and the dialogue around the graph (one key wait, no screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/entry.hpp"
#include "tests/graphics/pictures.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/no_screen.hpp"
#include "tests/support/scripted_console.hpp"
#include "urna/graphics/memory_screen.hpp"
#include "urna/urna.hpp"

namespace {

using pictures::region;
using pictures::rows;

// What a screen was asked to do, kept after the program has closed it.
struct Record {
  std::vector<std::string> calls;
  Canvas canvas;
  int opened = 0;
};

class RecordingScreen final : public MemoryScreen {
 public:
  RecordingScreen(DrawingConsole& console, Record& record)
      : MemoryScreen(console), record_(record) {}

  void initgraph(int16_t& driver, int16_t& mode) override {
    record_.calls.push_back("initgraph " + std::to_string(driver));
    MemoryScreen::initgraph(driver, mode);
  }
  void line(int x1, int y1, int x2, int y2) override {
    record_.calls.push_back("line " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                            std::to_string(x2) + " " + std::to_string(y2));
    MemoryScreen::line(x1, y1, x2, y2);
  }
  void outtextxy(int x, int y, std::string_view text) override {
    record_.calls.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::string(text));
    MemoryScreen::outtextxy(x, y, text);
  }
  void putpixel(int x, int y, int colour) override {
    record_.calls.push_back("pixel " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(colour));
    MemoryScreen::putpixel(x, y, colour);
  }
  bool waitKey() override {
    record_.calls.push_back("key");
    return MemoryScreen::waitKey();
  }
  void closegraph() override {
    record_.calls.push_back("closegraph");
    record_.canvas = canvas();
  }

 private:
  Record& record_;
};

ScreenOpener recorder(Record& record) {
  return [&record](DrawingConsole& console) {
    ++record.opened;
    return std::make_unique<RecordingScreen>(console, record);
  };
}

// The calls from the first line of the axes to the last point.
std::vector<std::string> drawing(const Record& record) {
  return {record.calls.begin() + 1, record.calls.end() - 2};
}

std::vector<std::string> putassiCalls(bool middle) {
  if (middle) {
    return {"line 632 466 639 459", "line 632 452 639 459", "line 312 7 319 0", "line 326 7 319 0",
            "line 319 0 319 479",   "line 0 459 639 459",   "text 619 464 x",   "text 300 12 y"};
  }
  return {"line 632 466 639 459", "line 632 452 639 459", "line 13 7 20 0", "line 27 7 20 0",
          "line 20 0 20 479",     "line 0 459 639 459",   "text 619 464 x", "text 5 12 y"};
}

TEST(Putassi, DrawsTheEightItemsInOrder) {
  for (const int16_t i : {0, 1, 7, -1}) {
    SCOPED_TRACE(i);
    ScriptedConsole console;
    Record record;
    RecordingScreen screen(console, record);
    int16_t dg = 0;
    int16_t mg = 0;
    screen.initgraph(dg, mg);
    record.calls.clear();
    putassi(screen, i);
    EXPECT_EQ(record.calls, putassiCalls(i == 0));
  }
}

// The corners of the axes; everything else lit is the two axes themselves.
// clang-format off
const std::string kArrowRight = rows({
    "............................",  // y 448, from x 612
    "............................",
    "............................",
    "............................",
    "....................#.......",
    ".....................#......",
    "......................#.....",
    ".......................#....",
    "........................#...",
    ".........................#..",
    "..........................#.",
    "############################",  // y 459: the horizontal axis
    "..........................#.",
    ".........................#..",
    "........................#...",
    ".......................#....",
    "......................#.....",
    ".....................#......",
    ".......##...##......#.......",  // the "x" at (619, 464)
    "........##.##...............",
    ".........###................",
    "........##.##...............",
    ".......##...##..............",
    "............................",
    "............................",
    "............................",
});

const std::string kArrowTopMiddle = rows({
    ".....................#..........",  // y 0, from x 298; the axis is x 319
    "....................###.........",
    "...................#.#.#........",
    "..................#..#..#.......",
    ".................#...#...#......",
    "................#....#....#.....",
    "...............#.....#.....#....",
    "..............#......#......#...",
    ".....................#..........",
    ".....................#..........",
    ".....................#..........",
    ".....................#..........",
    ".....................#..........",
    ".....................#..........",
    "..##...##............#..........",  // y 14: the "y" drawn at y 12 starts with two blank rows
    "..##...##............#..........",
    "...##.##.............#..........",
    "....###..............#..........",
    "....##...............#..........",
    "..###................#..........",
});

const std::string kArrowTopLeft = rows({
    "....................#...........",  // y 0, from x 0; the axis is x 20
    "...................###..........",
    "..................#.#.#.........",
    ".................#..#..#........",
    "................#...#...#.......",
    "...............#....#....#......",
    "..............#.....#.....#.....",
    ".............#......#......#....",
    "....................#...........",
    "....................#...........",
    "....................#...........",
    "....................#...........",
    "....................#...........",
    "....................#...........",
    ".....##...##........#...........",  // y 14: the "y" drawn at y 12 starts with two blank rows
    ".....##...##........#...........",
    "......##.##.........#...........",
    ".......###..........#...........",
    ".......##...........#...........",
    ".....###............#...........",
});
// clang-format on

struct AxesCase {
  const char* name;
  int16_t i;
  int axis;  // column of the vertical axis
  int topX;  // left edge of the picture of the top arrowhead
  const std::string* top;
};

void PrintTo(const AxesCase& c, std::ostream* os) {
  *os << c.name;
}

class PutassiPixels : public testing::TestWithParam<AxesCase> {};

TEST_P(PutassiPixels, MatchesThePictureAndNothingElseIsLit) {
  const AxesCase& c = GetParam();
  ScriptedConsole console;
  MemoryScreen screen(console);
  int16_t dg = 0;
  int16_t mg = 0;
  screen.initgraph(dg, mg);
  putassi(screen, c.i);
  const Canvas& canvas = screen.canvas();
  EXPECT_EQ(region(canvas, 612, 448, 28, 26), kArrowRight);
  EXPECT_EQ(region(canvas, c.topX, 0, 32, 20), *c.top);
  int stray = 0;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      const bool pictured =
          (x >= 612 && y >= 448 && y < 474) || (x >= c.topX && x < c.topX + 32 && y < 20);
      const bool axis = x == c.axis || y == 459;
      if (pictured) continue;
      if ((canvas.at(x, y) == 15) != axis) ++stray;
      if (canvas.at(x, y) != 0 && canvas.at(x, y) != 15) ++stray;
    }
  }
  EXPECT_EQ(stray, 0) << "pixels outside the pictures other than the white axes";
}

INSTANTIATE_TEST_SUITE_P(Layouts, PutassiPixels,
                         testing::Values(AxesCase{"Middle", 0, 319, 298, &kArrowTopMiddle},
                                         AxesCase{"Left", 1, 20, 0, &kArrowTopLeft}),
                         CaseName());

struct PointsCase {
  const char* name;
  Urna urna;
  int axis;                               // column of the vertical axis drawn
  std::vector<std::array<int, 2>> drawn;  // the putpixel of each row, in row order
};

void PrintTo(const PointsCase& c, std::ostream* os) {
  *os << c.name;
}

class GraficoPoints : public testing::TestWithParam<PointsCase> {};

TEST_P(GraficoPoints, LandOnTheirPixels) {
  const PointsCase& c = GetParam();
  ScriptedConsole console;
  Record record;
  Urna urna = c.urna;
  grafico(console, urna, recorder(record));
  std::vector<std::array<int, 2>> green;
  for (const auto& [x, y, colour] : pictures::litPixels(record.canvas)) {
    if (colour == 2) green.push_back({x, y});
  }
  // Green where the points on the screen are, each pixel once, in reading order.
  std::vector<std::array<int, 2>> expected;
  for (const auto& [x, y] : c.drawn) {
    if (x >= 0 && x < Canvas::kWidth && y >= 0 && y < Canvas::kHeight) expected.push_back({x, y});
  }
  const auto reading = [](const auto& a, const auto& b) {
    return a[1] != b[1] ? a[1] < b[1] : a[0] < b[0];
  };
  std::sort(expected.begin(), expected.end(), reading);
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(green, expected);
  EXPECT_EQ(record.canvas.at(c.axis, 240), 15);
  EXPECT_EQ(record.canvas.at(c.axis == 20 ? 319 : 20, 240), 0);
  // One putpixel in colour 2 per row, in row order, after the eight items of the axes.
  const std::vector<std::string> calls = drawing(record);
  ASSERT_EQ(calls.size(), 8 + c.drawn.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 8),
            putassiCalls(c.axis == 319));
  for (size_t k = 0; k < c.drawn.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(calls[8 + k], "pixel " + std::to_string(c.drawn[k][0]) + " " +
                                std::to_string(c.drawn[k][1]) + " 2");
  }
}

Urna rowsOfValues(std::vector<float> values, std::vector<float> frequencies) {
  Urna urna;
  for (size_t k = 0; k < values.size(); ++k) urna.matrix.push_back({values[k], frequencies[k]});
  urna.ins = 2;
  return urna;
}

// The means k / denominator for k = first, first + 1, ..., as the sampling stores them.
std::vector<float> fractions(int first, int last, int denominator) {
  std::vector<float> means;
  for (int k = first; k <= last; ++k) means.push_back(static_cast<float>(k / double(denominator)));
  return means;
}

// The means 0, 1, ..., 539, once each: more rows than the left layout has pixels across, so
// its own scales are 0 on both axes.
Urna manyRows() {
  std::vector<float> values = fractions(0, 539, 1);
  return rowsOfValues(values, std::vector<float>(values.size(), 1));
}

std::vector<std::array<int, 2>> manyRowsDrawn() {
  std::vector<std::array<int, 2>> drawn;
  for (int k = 0; k <= 539; ++k) drawn.push_back({20 + k, 80});
  return drawn;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kOff = 32767;  // where a position beyond any screen is drawn

// The frequencies of the means of three populations sampled with replacement: 1 ... 6 in four
// draws, 150, 160, ..., 190 in two and -2 ... 3 in three.
const std::vector<float> kDiceFrequencies = {1,   4,   10,  20, 35, 56, 80, 104, 125, 140, 146,
                                             140, 125, 104, 80, 56, 35, 20, 10,  4,   1};
const std::vector<float> kHeightsFrequencies = {1, 2, 3, 4, 5, 4, 3, 2, 1};
const std::vector<float> kMinusTwoFrequencies = {1,  3,  6,  10, 15, 21, 25, 27,
                                                 27, 25, 21, 15, 10, 6,  3,  1};

INSTANTIATE_TEST_SUITE_P(
    Tables, GraficoPoints,
    testing::Values(
        // Every point on the screen at the layout's own scales: drawn exactly as ever.
        PointsCase{
            "Middle", pictures::tableOf({{-1.5f, 3}, {0.25f, 1}}), 319, {{289, 179}, {324, 219}}},
        PointsCase{"MiddleFromJustBelowZero", pictures::tableOf({{-0.001f, 1}}), 319, {{318, 219}}},
        PointsCase{
            "MiddleTruncatesTowardZero", pictures::tableOf({{-15.975f, 1}}), 319, {{0, 219}}},
        PointsCase{"LeftFromZeroTenRows",
                   rowsOfValues({0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f},
                                {1, 1, 1, 1, 1, 4, 1, 1, 1, 1}),
                   20,
                   {{20, 422},
                    {46, 422},
                    {73, 422},
                    {99, 422},
                    {126, 422},
                    {152, 311},
                    {179, 422},
                    {205, 422},
                    {232, 422},
                    {258, 422}}},
        PointsCase{"LeftFourValuesThreeDraws", pictures::fourValuesThreeDraws(), 20,
                   pictures::kFourValuesThreeDrawsPoints},
        PointsCase{
            "LeftSevenRows",
            rowsOfValues({1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1}),
            20,
            {{97, 405}, {174, 405}, {251, 405}, {328, 405}, {405, 405}, {482, 405}, {559, 405}}},
        // Frequencies beyond the top: up to 146 x 379 / 146 pixels above the axis; the means
        // keep the layout's 25 pixels a unit.
        PointsCase{
            "LeftDiceFourThrows",
            rowsOfValues(fractions(4, 24, 4), kDiceFrequencies),
            20,
            {{45, 456},  {51, 448},  {57, 433},  {63, 407},  {70, 368},  {76, 313},  {82, 251},
             {88, 189},  {95, 134},  {101, 95},  {107, 80},  {113, 95},  {120, 134}, {126, 189},
             {132, 251}, {138, 313}, {145, 368}, {151, 407}, {157, 433}, {163, 448}, {170, 456}}},
        // Means beyond the right edge: 190 lands 539 pixels from the axis; the frequencies
        // keep the layout's 42 pixels a unit.
        PointsCase{"LeftHeightsTwoDraws",
                   rowsOfValues({150, 155, 160, 165, 170, 175, 180, 185, 190}, kHeightsFrequencies),
                   20,
                   {{445, 417},
                    {459, 375},
                    {473, 333},
                    {488, 291},
                    {502, 249},
                    {516, 291},
                    {530, 333},
                    {544, 375},
                    {559, 417}}},
        // Frequencies above the top, measured from the middle of the screen: 27 lands 159
        // pixels above it.
        PointsCase{"MiddleMinusTwoToThreeThreeDraws",
                   rowsOfValues(fractions(-6, 9, 3), kMinusTwoFrequencies),
                   319,
                   {{279, 233},
                    {285, 221},
                    {292, 203},
                    {299, 180},
                    {305, 150},
                    {312, 115},
                    {319, 91},
                    {325, 80},
                    {332, 80},
                    {339, 91},
                    {345, 115},
                    {352, 150},
                    {359, 180},
                    {365, 203},
                    {372, 221},
                    {379, 233}}},
        PointsCase{"MiddleFrequencyTwelveOnTheScreen",
                   pictures::tableOf({{-1, 12}, {0, 11.99f}, {1, 30}}),
                   319,
                   {{299, 175}, {319, 175}, {339, 80}}},
        PointsCase{"LeftOneRow", pictures::tableOf({{3, 1}}), 20, {{559, 80}}},
        PointsCase{"LeftLargestCount",
                   pictures::tableOf({{1, 1}, {2, 16777216}, {3, 1}}),
                   20,
                   {{199, 458}, {378, 80}, {557, 458}}},
        PointsCase{"MiddleLargestCount", pictures::tableOf({{-1, 16777216}}), 319, {{299, 80}}},
        PointsCase{"LeftAroundTenThousand",
                   rowsOfValues({9900, 9950, 10000, 10050, 10100}, {1, 2, 3, 2, 1}),
                   20,
                   {{548, 384}, {550, 309}, {553, 234}, {556, 309}, {559, 384}}},
        PointsCase{"MiddleAroundMinusTenThousand",
                   rowsOfValues({-10100, -10050, -10000, -9950, -9900}, {1, 2, 3, 2, 1}),
                   319,
                   {{80, 219}, {81, 199}, {82, 179}, {83, 199}, {84, 219}}},
        // Scales of 0 would stack every row on the axes' crossing.
        PointsCase{"LeftMoreRowsThanPixels", manyRows(), 20, manyRowsDrawn()},
        // Endless values stay off the screen; the largest finite ones set the scales.
        PointsCase{"EndlessValuesStayOffTheScreen",
                   pictures::tableOf({{0, 1}, {1e30f, -1e30f}, {3.4e38f, kInf}, {kInf, 3.4e38f}}),
                   20,
                   {{20, 459}, {20, 459}, {559, -kOff}, {kOff, 80}}},
        PointsCase{"EmptyTableDrawsTheAxesAlone", pictures::tableOf({}), 20, {}}),
    CaseName());

TEST(Grafico, OpensDrawsWaitsForOneKeyThenCloses) {
  ScriptedConsole console("5");
  Record record;
  Urna urna = pictures::fourValuesThreeDraws();
  grafico(console, urna, recorder(record));
  EXPECT_EQ(record.opened, 1);
  ASSERT_EQ(record.calls.size(), 1 + 8 + 10 + 2u);
  EXPECT_EQ(record.calls.front(), "initgraph 0");
  EXPECT_EQ(record.calls[record.calls.size() - 2], "key");
  EXPECT_EQ(record.calls.back(), "closegraph");
  EXPECT_EQ(console.transcript, ScriptedConsole::kKey);
  EXPECT_EQ(console.wordsLeft(), 1u);
  // Nothing changes, and the graph can be shown again.
  const Urna before = pictures::fourValuesThreeDraws();
  EXPECT_EQ(urna.matrix, before.matrix);
  EXPECT_EQ(urna.num(), before.num());
  EXPECT_EQ(urna.ins, 2);
  const Canvas first = record.canvas;
  grafico(console, urna, recorder(record));
  EXPECT_EQ(record.canvas, first);
  EXPECT_EQ(record.opened, 2);
}

TEST(Grafico, WithoutAScreenSaysSoAndWaitsForOneKey) {
  ScriptedConsole console;
  Urna urna = pictures::fourValuesThreeDraws();
  grafico(console, urna, noScreen);
  EXPECT_EQ(console.transcript,
            std::string("\n\n\tIMPOSSIBILE APRIRE LO SCHERMO GRAFICO !!!") + ScriptedConsole::kKey);
  EXPECT_EQ(console.clears, 0);
  EXPECT_EQ(urna.matrix, pictures::fourValuesThreeDraws().matrix);
  EXPECT_EQ(urna.ins, 2);
}

TEST(Grafico, EndOfInputAtTheKeyWaitClosesTheScreenFirst) {
  pictures::TerminalConsole console(false);
  console.keysLeft = 0;
  Record record;
  Urna urna = pictures::fourValuesThreeDraws();
  EXPECT_THROW(grafico(console, urna, recorder(record)), InputEnded);
  EXPECT_EQ(record.calls.back(), "closegraph");
  EXPECT_EQ(console.keyWaits, 1);
  // Without a screen, the same.
  EXPECT_THROW(grafico(console, urna, noScreen), InputEnded);
}

}  // namespace

namespace {

std::vector<std::string> points(const Record& record) {
  std::vector<std::string> found;
  for (const std::string& call : record.calls) {
    if (call.rfind("pixel", 0) == 0) found.push_back(call);
  }
  return found;
}

// The whole menu: the graph opens after a sampling, closes again with a new population, and
// shows the block means after choice 3 even though choice 2 ran before.
TEST(GraficoMenu, DrawsTheTableOfTheLatestSampling) {
  ScriptedConsole console(
      "1 4 1 2 3 4 3 "  // population 1, 2, 3, 4 and samples of 3
      "2 4 "            // with replacement, then the graph
      "1 4 1 2 3 4 3 "  // the same population again
      "4 "              // refused: no tables for it yet
      "3 4 5");         // without replacement, then the graph
  Record record;
  EXPECT_EQ(runUrna(console, recorder(record)), 0);
  EXPECT_EQ(record.opened, 2);
  EXPECT_NE(console.transcript.find("DEVI PRIMA CALCOLARE LE FREQUENZE !!!"), std::string::npos);
  std::vector<std::string> expected;  // choice 2's ten means, then choice 3's four
  for (const auto& [x, y] : pictures::kFourValuesThreeDrawsPoints) {
    expected.push_back("pixel " + std::to_string(x) + " " + std::to_string(y) + " 2");
  }
  // Choice 3: four means of frequency 1, difx 134, dify 94.
  for (const char* point :
       {"pixel 288 365 2", "pixel 332 365 2", "pixel 377 365 2", "pixel 422 365 2"}) {
    expected.push_back(point);
  }
  EXPECT_EQ(points(record), expected);
}

}  // namespace
