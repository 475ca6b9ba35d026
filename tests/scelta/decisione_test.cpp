// The decision table beside the program's three criteria: textbook problems with known answers
// for every criterion, the intervals of Hurwicz's coefficient, of the risk level and of the
// first event's probability, and the criteria left undefined by infinite payoffs.
#include "scelta/decisione.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "tests/scelta/problema.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/scripted_console.hpp"

namespace {

constexpr Problema kMax = Problema::massimo;
constexpr Problema kMin = Problema::minimo;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr int kNone = 0;  // a criterion not defined (alternatives count from 1 below)

// A problem with payoffs no word can type (the entry takes nine characters, no exponent).
Scelta withPayoffs(std::vector<float> eventi, std::vector<std::vector<float>> righe) {
  Scelta scelta;
  scelta.numEve = static_cast<int16_t>(eventi.size());
  scelta.numAlt = static_cast<int16_t>(righe.size());
  for (size_t e = 0; e < eventi.size(); ++e) {
    scelta.eventi[e] = eventi[e];
    for (size_t a = 0; a < righe.size(); ++a) scelta.matrix[e][a] = righe[a][e];
  }
  statistiche(scelta);
  return scelta;
}

// Payoffs per alternative (rows), events 0.25, 0.5, 0.25:
//   A1 50 20 -10, A2 80 10 -30, A3 30 25 15.
const char* const kGains = "3 0.25 0.5 0.25 3 50 80 30 20 10 25 -10 -30 15";
// Costs, same events: A1 10 14 20, A2 12 12 16, A3 6 18 24.
const char* const kCosts = "3 0.25 0.5 0.25 3 10 12 6 14 12 18 20 16 24";
// Every alternative pays 4 and 9.
const char* const kEqual = "2 0.5 0.5 3 4 4 4 9 9 9";
// The first event is certain: A1 5 100, A2 7 -100.
const char* const kCertain = "2 1 0 2 5 7 100 -100";

struct Expected {
  int alternativa;  // from 1; kNone when not defined
  double valore;
};

struct TableCase {
  const char* name;
  Scelta scelta;
  Problema problema;
  Expected ottimista, rimpianto, laplace;
  bool informazione;
  double conInformazione, evpi;
};
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

// Near, or the same infinity.
void expectNear(double got, double want, double tolerance) {
  if (got != want) {
    EXPECT_NEAR(got, want, tolerance);
  }
}

void expectVerdict(const Verdetto& v, const Expected& e, const char* what) {
  SCOPED_TRACE(what);
  if (e.alternativa == kNone) {
    EXPECT_FALSE(v.definito);
    return;
  }
  ASSERT_TRUE(v.definito);
  EXPECT_EQ(v.alternativa + 1, e.alternativa);
  expectNear(v.valore, e.valore, 1e-12);
}

class Criteria : public testing::TestWithParam<TableCase> {};

TEST_P(Criteria, WinnersAndValues) {
  const TableCase& c = GetParam();
  const Tavola t = tavola(c.scelta, c.problema);
  expectVerdict(t.ottimista, c.ottimista, "optimist");
  expectVerdict(t.rimpianto, c.rimpianto, "regret");
  expectVerdict(t.perLaplace, c.laplace, "Laplace");
  EXPECT_EQ(t.informazioneDefinita, c.informazione);
  if (c.informazione) {
    EXPECT_DOUBLE_EQ(t.conInformazione, c.conInformazione);
    EXPECT_DOUBLE_EQ(t.evpi, c.evpi);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Textbook, Criteria,
    testing::Values(
        // Best 50 80 30; regrets from 80 25 15 peak at 30 45 50; means 20 20 23.33; expected
        // values 20 17.5 23.75 against 36.25 with the event known.
        TableCase{"GainsThreeByThree",
                  problem(kGains),
                  kMax,
                  {2, 80},
                  {1, 30},
                  {3, 70.0 / 3},
                  true,
                  36.25,
                  12.5},
        // Least costs 10 12 6; regrets from 6 12 16 peak at 4 6 8; means 14.67 13.33 16;
        // expected values 14.5 13 16.5 against 11.5.
        TableCase{"CostsThreeByThree",
                  problem(kCosts),
                  kMin,
                  {3, 6},
                  {1, 4},
                  {2, 40.0 / 3},
                  true,
                  11.5,
                  1.5},
        // Every value tied: the later alternative wins each criterion.
        TableCase{"AllEqualMaximum", problem(kEqual), kMax, {3, 9}, {3, 0}, {3, 6.5}, true, 6.5, 0},
        TableCase{"AllEqualMinimum", problem(kEqual), kMin, {3, 4}, {3, 0}, {3, 6.5}, true, 6.5, 0},
        // Knowing a certain event is worth nothing.
        TableCase{"CertainEvent", problem(kCertain), kMax, {1, 100}, {1, 2}, {1, 52.5}, true, 7, 0},
        // Ties between the first two, the third behind: the later of the two.
        TableCase{"TieOfTwo",
                  problem("2 0.5 0.5 3 8 8 1 2 2 1"),
                  kMax,
                  {2, 8},
                  {2, 0},
                  {2, 5},
                  true,
                  5,
                  0},
        // One infinite gain: the optimist and Laplace name it; its regret is infinity less
        // infinity, and so is the value of knowing the event.
        TableCase{"InfiniteGain",
                  withPayoffs({0.5f, 0.5f}, {{kInfF, 0}, {5, 5}, {1, 2}}),
                  kMax,
                  {1, kInf},
                  {kNone, 0},
                  {1, kInf},
                  false,
                  0,
                  0},
        // Two infinite gains cannot be told apart.
        TableCase{"TwoInfiniteGains",
                  withPayoffs({0.5f, 0.5f}, {{kInfF, 0}, {kInfF, 1}, {1, 2}}),
                  kMax,
                  {kNone, 0},
                  {kNone, 0},
                  {kNone, 0},
                  false,
                  0,
                  0},
        // An infinite loss only makes its alternative lose; the best expected value is finite.
        TableCase{"InfiniteLoss",
                  withPayoffs({0.5f, 0.5f}, {{-kInfF, 10}, {3, 4}}),
                  kMax,
                  {1, 10},
                  {2, 6},
                  {2, 3.5},
                  true,
                  6.5,
                  3},
        // An infinite cost in a minimum: the same, mirrored.
        TableCase{"InfiniteCost",
                  withPayoffs({0.5f, 0.5f}, {{kInfF, 1}, {3, 4}}),
                  kMin,
                  {1, 1},
                  {2, 3},
                  {2, 3.5},
                  true,
                  2,
                  1.5}),
    CaseName());

// One interval as the tests write it: from, to, their inclusion, the winner from 1 (0 none).
struct Piece {
  double da, a;
  bool daIncluso, aIncluso;
  int alternativa;
};

void expectPieces(const std::vector<Intervallo>& got, const std::vector<Piece>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    expectNear(got[i].da, want[i].da, 1e-15);
    expectNear(got[i].a, want[i].a, 1e-15);
    EXPECT_EQ(got[i].daIncluso, want[i].daIncluso);
    EXPECT_EQ(got[i].aIncluso, want[i].aIncluso);
    EXPECT_EQ(got[i].alternativa + 1, want[i].alternativa);
  }
}

TEST(Hurwicz, GainsChangeWhereTheLaterLineCrossesAndTheTieGoesToIt) {
  // H1 = -10 + 60a, H2 = -30 + 110a, H3 = 15 + 15a: A2 meets A3 at 9/19, where A3 wins.
  const Tavola t = tavola(problem(kGains), kMax);
  ASSERT_TRUE(t.hurwicz);
  expectPieces(*t.hurwicz, {{0, 9.0 / 19, true, true, 3}, {9.0 / 19, 1, false, true, 2}});
  EXPECT_DOUBLE_EQ(t.hurwicz->front().valoreDa, 15);
  EXPECT_DOUBLE_EQ(t.hurwicz->back().valoreA, 80);
}

TEST(Hurwicz, CostsMirrored) {
  // H1 = 20 - 10a, H2 = 16 - 4a, H3 = 24 - 18a, the least wins: A3 takes the tie at 4/7.
  const Tavola t = tavola(problem(kCosts), kMin);
  ASSERT_TRUE(t.hurwicz);
  expectPieces(*t.hurwicz, {{0, 4.0 / 7, true, false, 2}, {4.0 / 7, 1, true, true, 3}});
  EXPECT_DOUBLE_EQ(t.hurwicz->back().valoreA, 6);
}

TEST(Hurwicz, EqualLinesGiveTheLastEverywhere) {
  const Tavola t = tavola(problem(kEqual), kMax);
  ASSERT_TRUE(t.hurwicz);
  expectPieces(*t.hurwicz, {{0, 1, true, true, 3}});
}

TEST(Hurwicz, AWinnerOnlyAtOnePoint) {
  // A1 = a, A2 = 1 - a, A3 = 0.5: all three meet at one half, where the last wins.
  const auto pezzi = vincitoriRette({1, 0, 0.5}, {0, 1, 0.5}, kMax);
  ASSERT_TRUE(pezzi);
  expectPieces(*pezzi,
               {{0, 0.5, true, false, 2}, {0.5, 0.5, true, true, 3}, {0.5, 1, false, true, 1}});
}

TEST(Hurwicz, NotDefinedWithAnInfinitePayoff) {
  EXPECT_FALSE(tavola(withPayoffs({0.5f, 0.5f}, {{kInfF, 0}, {5, 5}}), kMax).hurwicz);
  EXPECT_FALSE(tavola(withPayoffs({0.5f, 0.5f}, {{-kInfF, 0}, {5, 5}}), kMin).hurwicz);
}

TEST(Sensibilita, TwoEventsOnlyWithTheirChangePoint) {
  EXPECT_FALSE(tavola(problem(kGains), kMax).sensibilita);
  // A1 = 100 - 95p, A2 = -100 + 107p meet at p = 100/101, where A2 wins.
  const Tavola t = tavola(problem(kCertain), kMax);
  ASSERT_TRUE(t.sensibilita);
  expectPieces(*t.sensibilita, {{0, 100.0 / 101, true, false, 1}, {100.0 / 101, 1, true, true, 2}});
  EXPECT_NEAR(t.sensibilita->back().valoreDa, 100 - 95 * 100.0 / 101, 1e-12);
  // In a minimum the other alternative is best on each side.
  const Tavola m = tavola(problem(kCertain), kMin);
  ASSERT_TRUE(m.sensibilita);
  expectPieces(*m.sensibilita, {{0, 100.0 / 101, true, true, 2}, {100.0 / 101, 1, false, true, 1}});
}

// The program's own verdict at a level, to hold the intervals against.
// The piece that holds x, each end in or out as the piece says; the end when none does.
std::vector<Intervallo>::const_iterator pezzoDi(const std::vector<Intervallo>& pezzi, double x) {
  return std::find_if(pezzi.begin(), pezzi.end(), [x](const Intervallo& i) {
    return (x > i.da || (i.daIncluso && x == i.da)) && (x < i.a || (i.aIncluso && x == i.a));
  });
}

int programAt(const Scelta& s, float n, Problema problema) {
  return secondoCriterio(s.medie.data(), s.scarti.data(), s.numAlt, n, problema) + 1;
}

TEST(Rischio, ThresholdIsTheLastLevelThatAdmits) {
  // Expected value 15, deviation 5: admitted up to 3 exactly.
  EXPECT_EQ(sogliaRischio(15, 5), 3.0f);
  const float s = sogliaRischio(20, 7);
  EXPECT_GE(20.0 / s, 7.0);
  EXPECT_LT(20.0 / std::nextafter(s, 1e30f), 7.0);
  EXPECT_EQ(sogliaRischio(-1, 0), 0.0f);
  EXPECT_EQ(sogliaRischio(4, 0), std::numeric_limits<float>::infinity());
  EXPECT_EQ(sogliaRischio(0, 0), std::numeric_limits<float>::infinity());
}

TEST(Rischio, IntervalsAgreeWithTheProgramAtEveryLevel) {
  // Expected values 15, 15, 20; deviations 5, 0, 20: A3 up to 1, then A2 (the later of the
  // tie at 15) for ever after.
  const Scelta s = problem("2 0.5 0.5 3 10 15 0 20 15 40");
  const auto massimo = intervalliRischio(s, kMax);
  expectPieces(massimo, {{0, 1, false, true, 3}, {1, kInf, false, false, 2}});
  const auto minimo = intervalliRischio(s, kMin);
  expectPieces(minimo, {{0, kInf, false, false, 2}});
  for (const float n : {0.001f, 0.5f, 1.0f, std::nextafter(1.0f, 2.0f), 2.9f, 3.0f, 3.01f, 1e9f}) {
    for (const Problema p : {kMax, kMin}) {
      const auto pezzi = intervalliRischio(s, p);
      const auto dentro = pezzoDi(pezzi, n);
      ASSERT_NE(dentro, pezzi.end()) << n;
      EXPECT_EQ(dentro->alternativa + 1, programAt(s, n, p)) << n;
    }
  }
}

TEST(Rischio, NoneAdmittedBeyondEveryThreshold) {
  // Expected values 20 and 17.5 of kGains' first two, 23.75 of the third: A3 wins while it is
  // admitted, then nothing is.
  const Scelta s = problem(kGains);
  const auto pezzi = intervalliRischio(s, kMax);
  ASSERT_EQ(pezzi.size(), 2u);
  EXPECT_EQ(pezzi[0].alternativa, 2);
  EXPECT_EQ(pezzi[0].a, sogliaRischio(s.medie[2], s.scarti[2]));
  EXPECT_EQ(pezzi[1].alternativa, -1);
  EXPECT_EQ(programAt(s, std::nextafter(static_cast<float>(pezzi[0].a), 1e30f), kMax), 0);
}

TEST(CoefficienteVariazione, OverTheAbsoluteExpectedValue) {
  EXPECT_DOUBLE_EQ(*coefficienteVariazione(20, 5), 0.25);
  EXPECT_DOUBLE_EQ(*coefficienteVariazione(-20, 5), 0.25);
  EXPECT_FALSE(coefficienteVariazione(0, 5));
  EXPECT_FALSE(coefficienteVariazione(std::numeric_limits<float>::infinity(), 5));
  EXPECT_FALSE(coefficienteVariazione(1, std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace

// Random small tables of whole payoffs, where the lines' values at t = k / 240 are exact whole
// numbers once multiplied by 240: the intervals must name at every such t the alternative that
// exact arithmetic names, ties to the later (ends and crossings at such t included).
TEST(Hurwicz, AgreesWithExactArithmeticOnRandomTables) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> payoff(-30, 30), count(2, 8);
  constexpr int kSteps = 240;
  for (int round = 0; round < 400; ++round) {
    const int alternatives = count(random);
    std::vector<double> u, v;
    for (int a = 0; a < alternatives; ++a) {
      u.push_back(payoff(random));
      v.push_back(payoff(random) / 2 * 2);  // some equal, some crossing at halves
    }
    for (const Problema problema : {kMax, kMin}) {
      const auto pezzi = vincitoriRette(u, v, problema);
      ASSERT_TRUE(pezzi);
      EXPECT_EQ(pezzi->front().da, 0.0);
      EXPECT_EQ(pezzi->back().a, 1.0);
      for (size_t i = 1; i < pezzi->size(); ++i) {
        EXPECT_EQ((*pezzi)[i].da, (*pezzi)[i - 1].a);
        EXPECT_NE((*pezzi)[i].daIncluso, (*pezzi)[i - 1].aIncluso);
      }
      for (int k = 0; k <= kSteps; ++k) {
        int best = 0;
        for (int a = 1; a < alternatives; ++a) {
          const auto value = [&](int i) { return k * u[i] + (kSteps - k) * v[i]; };
          if (meglio(value(a), value(best), problema)) best = a;
        }
        const double t = static_cast<double>(k) / kSteps;
        const auto dentro = pezzoDi(*pezzi, t);
        ASSERT_NE(dentro, pezzi->end()) << t;
        EXPECT_EQ(dentro->alternativa, best) << "round " << round << ", t = " << k << "/" << kSteps;
      }
    }
  }
}

// Random problems typed as the program takes them: at every threshold, just past it and at
// levels between, the intervals name what the program's own criterion names.
TEST(Rischio, IntervalsAgreeWithTheProgramOnRandomProblems) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> payoff(-20, 60), count(2, 6);
  std::uniform_real_distribution<float> level(0.01f, 20.0f);
  for (int round = 0; round < 200; ++round) {
    const int alternatives = count(random);
    std::string words = "3 0.2 0.3 0.5 " + std::to_string(alternatives);
    for (int w = 0; w < 3 * alternatives; ++w) words += " " + std::to_string(payoff(random));
    const Scelta s = problem(words);
    std::vector<float> levels;
    for (int a = 0; a < alternatives; ++a) {
      const float t = sogliaRischio(s.medie[a], s.scarti[a]);
      if (t > 0 && std::isfinite(t)) levels.insert(levels.end(), {t, std::nextafter(t, 1e30f)});
    }
    for (int k = 0; k < 20; ++k) levels.push_back(level(random));
    for (const Problema p : {kMax, kMin}) {
      const auto pezzi = intervalliRischio(s, p);
      for (const float n : levels) {
        const auto dentro = pezzoDi(pezzi, n);
        ASSERT_NE(dentro, pezzi.end()) << n;
        EXPECT_EQ(dentro->alternativa + 1, programAt(s, n, p)) << "round " << round << ", " << n;
      }
    }
  }
}
