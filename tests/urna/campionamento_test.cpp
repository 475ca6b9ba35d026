// Choices 2 and 3 of the sampling program: enumeration order, statistics, printed blocks,
// key waits, exact counts, the limits, and the fast enumerators against funz and funzB.
#include "urna/campionamento.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "common/text/entry.hpp"
#include "common/text/float_parts.hpp"
#include "common/text/format.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/no_screen.hpp"
#include "tests/support/scripted_console.hpp"
#include "urna/enumeratori.hpp"
#include "urna/numero_campioni.hpp"
#include "urna/statistiche.hpp"
#include "urna/tabelle/frequenze.hpp"
#include "urna/urna.hpp"

namespace {

// The prefix keeps pedantic builds from warning about a type outside the C++ standard.
__extension__ typedef __int128 Int128;

const std::string kCls = ScriptedConsole::kClear;
const std::string kKey = ScriptedConsole::kKey;

// Builds the state that the input choice would leave: values in ascending order, sizes set and ins
// at 1. The sort lets a test list its values in any order, and the expected lists below follow the
// sorted one.
Urna popolazione(std::vector<float> values, int16_t n) {
  Urna u;
  std::sort(values.begin(), values.end());
  u.m = static_cast<int16_t>(values.size());
  std::copy(values.begin(), values.end(), u.pop.begin());
  u.n = n;
  u.ins = 1;
  return u;
}

// The whole numbers from 1 to N, whose sums coincide often and so give few distinct means.
std::vector<float> unoA(int N) {
  std::vector<float> v(N);
  std::iota(v.begin(), v.end(), 1.0f);
  return v;
}

// What a choice writes after its title, up to the menu that follows.
std::string dopoTitolo(const std::string& transcript, const std::string& title) {
  // Searches from the end, so the last run of a choice is the one cut out; a test that wants an
  // earlier run must shorten the transcript first.
  const size_t at = transcript.rfind(title);
  const size_t end = transcript.find(kCls, at);
  return transcript.substr(at + title.size(), end - at - title.size());
}

const std::string kBern = "\n\tCampionamento bernulliano";
const std::string kBlocco = "\n\tCampionamento in blocco";

// The script enters three values, 1 2 3, with samples of 2, then takes choice 2 and leaves with 5.
// The nine variances are 0 three times, 0.25 four times and 1 twice, so their mean is 3/9 =
// 0.333333.
TEST(Bernoulli, WorkedExampleOfThreeValuesPrintsBlockTablesAndThreeKeyWaits) {
  ScriptedConsole console("1 3 1 2 3 2 2 5");
  runUrna(console, noScreen);
  EXPECT_EQ(dopoTitolo(console.transcript, kBern),
            "\n\nLa tua popolazione è formata da ---> { 1 ; 2 ; 3 }\n\nLa media è 2"
            "\nLa varianza è 0.666667\n\nLa media delle Medie è 2"
            "\nLa varianza delle Medie è 0.333333\nLa media delle Varianze è 0.333333"
            "\n\n\tTabella medie\n\n\tXm1= 1 F1= 1\n\n\tXm2= 1.5 F1= 2\n\n\tXm3= 2 F1= 3"
            "\n\n\tXm4= 2.5 F1= 2\n\n\tXm5= 3 F1= 1"
            "\n\nPremi un pulsante per visualizzare le varianze con le relative frequenze\n" +
                kKey + "\n\n\tTabella variaze\n\n\tVar1= 0 F1= 3\n\n\tVar2= 0.25 F1= 4" +
                "\n\n\tVar3= 1 F1= 2" + kKey + kKey);
}

// The last position moves fastest: (1,1), (1,2), (1,3), (2,1) and so on, hence means 1, 1.5, 2,
// 1.5. Variances divide by n, not n - 1: (1,3) has mean 2 and variance (1 + 1) / 2 = 1.
TEST(Bernoulli, NineSamplesInOdometerOrder) {
  Urna u = popolazione({1, 2, 3}, 2);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, true));
  EXPECT_EQ(u.comb, 9);
  EXPECT_EQ(u.medie, (std::vector<float>{1, 1.5, 2, 1.5, 2, 2.5, 2, 2.5, 3}));
  EXPECT_EQ(u.var, (std::vector<float>{0, 0.25, 1, 0.25, 0, 0.25, 1, 0.25, 0}));
  EXPECT_EQ(u.vet, (std::vector<float>{3, 3}));  // the last sample, never advanced
}

TEST(Bernoulli, WholePopulationAsSampleSize) {
  Urna u = popolazione({1, 2, 3}, 3);
  // funz turns one sample into the next, so the first sample and its mean are set by hand and 26
  // steps complete the 27. After three steps the last position has wrapped once, giving 1, 2, 1.
  std::vector<float> vet(3, 1.0f);
  float media = 1;
  std::vector<std::vector<float>> seen{vet};
  for (int k = 1; k < 27; ++k) {
    funz(vet.data(), u.pop.data(), 3, media, 3);
    seen.push_back(vet);
  }
  EXPECT_EQ(seen[1], (std::vector<float>{1, 1, 2}));
  EXPECT_EQ(seen[3], (std::vector<float>{1, 2, 1}));
  EXPECT_EQ(seen[26], (std::vector<float>{3, 3, 3}));
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, true));
  EXPECT_EQ(u.comb, 27);
  EXPECT_EQ(u.num(), 7);  // sums 3 ... 9
  EXPECT_EQ(u.matrix.front(), (std::array<float, 2>{1, 1}));
  // A sum of 6 comes from the six orders of 1, 2, 3 and from 2, 2, 2: seven samples with mean 2.
  EXPECT_EQ(u.matrix[3], (std::array<float, 2>{2, 7}));
}

TEST(Bernoulli, NegativeAndFractionalValuesKeepTheirRanks) {
  Urna u = popolazione({2, -1.5, 0.25}, 2);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, true));
  EXPECT_EQ(u.medie, (std::vector<float>{-1.5, -0.625, 0.25, -0.625, 0.25, 1.125, 0.25, 1.125, 2}));
  // The mean of all sample means is the population's own mean, 0.75 / 3.
  EXPECT_EQ(u.MdM, 0.25f);
}

TEST(Bernoulli, FourValuesOfThreeGiveTheTenRowMeansTable) {
  Urna u = popolazione({1, 2, 3, 4}, 3);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, true));
  EXPECT_EQ(u.comb, 64);
  // The ways to reach each sum from 3 to 12 with three draws out of four values; they add up to
  // 64.
  const float freq[] = {1, 3, 6, 10, 12, 12, 10, 6, 3, 1};
  const char* printed[] = {"1",        "1.333333", "1.666667", "2",        "2.333333",
                           "2.666667", "3",        "3.333333", "3.666667", "4"};
  ASSERT_EQ(u.num(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(formatFloat(u.matrix[i][0]), printed[i]);
    EXPECT_EQ(u.matrix[i][1], freq[i]);
  }
}

TEST(Blocco, FourValuesInPairsAndTriples) {
  // Two full rounds in one script: four values with samples of 2 and choice 3, then the same
  // values again with samples of 3.
  ScriptedConsole console("1 4 1 2 3 4 2 3 1 4 1 2 3 4 3 3 5");
  runUrna(console, noScreen);
  // The last prompt for N belongs to the second round, so cutting there leaves the pairs' round as
  // the last one that dopoTitolo can find.
  const std::string pairs =
      dopoTitolo(console.transcript.substr(0, console.transcript.rfind("Inserisci N")), kBlocco);
  // Without replacement the variance of the means is 1.25 / n times (N - n) / (N - 1): 0.625 * 2/3
  // = 0.416667 for pairs, and for the triples below 1.25/3 * 1/3 = 0.138889.
  EXPECT_EQ(pairs,
            "\n\nLa tua popolazione è formata da ---> { 1 ; 2 ; 3 ; 4 }\n\nLa media è 2.5"
            "\nLa varianza è 1.25\n\nLa media delle Medie è 2.5"
            "\nLa varianza delle Medie è 0.416667"
            "\n\n\tTabella medie\n\n\tXm1= 1.5 F1= 1\n\n\tXm2= 2 F1= 1\n\n\tXm3= 2.5 F1= 2"
            "\n\n\tXm4= 3 F1= 1\n\n\tXm5= 3.5 F1= 1" +
                kKey + kKey);
  EXPECT_EQ(dopoTitolo(console.transcript, kBlocco),
            "\n\nLa tua popolazione è formata da ---> { 1 ; 2 ; 3 ; 4 }\n\nLa media è 2.5"
            "\nLa varianza è 1.25\n\nLa media delle Medie è 2.5"
            "\nLa varianza delle Medie è 0.138889"
            "\n\n\tTabella medie\n\n\tXm1= 2 F1= 1\n\n\tXm2= 2.333333 F1= 1"
            "\n\n\tXm3= 2.666667 F1= 1\n\n\tXm4= 3 F1= 1" +
                kKey + kKey);
}

TEST(Blocco, LexicographicOrderWithCarry) {
  Urna u = popolazione({1, 2, 3, 4}, 3);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, false));
  EXPECT_EQ(u.comb, 4);
  // The samples are 1 2 3, 1 2 4, 1 3 4 and 2 3 4, with sums 6, 7, 8 and 9.
  EXPECT_EQ(u.medie, (std::vector<float>{2, narrow(7.0 / 3), narrow(8.0 / 3), 3}));
  // The last position already holds the largest value, so the step must carry: the second moves to
  // 3 and the last restarts just after it. The next step carries into the first position.
  std::vector<float> vet{1, 2, 4};
  float media = 0;
  funzB(vet.data(), u.pop.data(), 3, media, 4);
  EXPECT_EQ(vet, (std::vector<float>{1, 3, 4}));
  funzB(vet.data(), u.pop.data(), 3, media, 4);
  EXPECT_EQ(vet, (std::vector<float>{2, 3, 4}));
  // The mean went in as 0, which is not that of 1 2 4, so a result of 3 shows that it does not
  // depend on the value passed in.
  EXPECT_EQ(media, 3.0f);
}

TEST(Blocco, WholePopulationIsOneSample) {
  Urna u = popolazione({-1.5, 0.25, 2, 7}, 4);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, false));
  EXPECT_EQ(u.comb, 1);
  // The sum is narrowed after each addition, in population order, just as the sampling adds it;
  // with a single sample that mean is also the mean of means.
  EXPECT_EQ(u.MdM, narrow(narrow(narrow(narrow(-1.5 + 0.0) + 0.25) + 2.0) + 7.0) / 4);
  EXPECT_EQ(u.VdM, 0.0f);
  EXPECT_EQ(u.num(), 1);
}

TEST(Sampling, RunningTwiceAndAlternatingRecomputesTheSame) {
  // Choice 2, choice 2 again, choice 3, choice 2: the two choices never mix their values.
  ScriptedConsole console("1 5 0.5 -2 3.25 7 1.125 2 2 2 3 2 5");
  runUrna(console, noScreen);
  const std::string& t = console.transcript;
  std::vector<std::string> parts;
  // Each part runs from a title to the next screen clear, so the menus between the runs stay out
  // of the comparison. Searching from at + 1 moves past the title just found.
  for (size_t at = t.find(kBern); at != std::string::npos; at = t.find(kBern, at + 1)) {
    parts.push_back(t.substr(at, t.find(kCls, at) - at));
  }
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], parts[1]);
  EXPECT_EQ(parts[0], parts[2]);
}

TEST(Blocco, LeavesTheVariancesOfAnEarlierChoiceTwo) {
  Urna u = popolazione({1, 2, 3, 4}, 2);
  ScriptedConsole console;
  // Choice 2 runs first to leave something behind: a variance list, and a means table of seven
  // rows, for the sums 2 to 8.
  bernoulli(console, u);
  // Once printed, the variances table is given back; its list stays.
  EXPECT_EQ(u.matrix2.capacity(), 0u);
  EXPECT_EQ(u.num2(), 0);
  const std::vector<float> var = u.var;
  blocco(console, u);
  EXPECT_EQ(u.matrix2.capacity(), 0u);
  EXPECT_EQ(u.var, var);
  // Pairs of 1 to 4 without repetition have sums 3 to 7, hence five rows.
  EXPECT_EQ(u.num(), 5);  // the block means table replaces the Bernoulli one
  EXPECT_EQ(u.ins, 2);
}

TEST(Sampling, StateRisesToTwoBetweenTheLastKeyWaits) {
  // The second key wait of each choice sees ins at 2; a key that never comes ends the run.
  struct OneKey : Console {
    int left;
    explicit OneKey(int keys) : left(keys) {}
    void clearScreen() override {}
    void write(std::string_view) override {}
    std::optional<std::string> readWord() override { return std::nullopt; }
    // Grants exactly `left` waits and then reports the end of input, which the choices turn into
    // InputEnded.
    bool waitKey() override { return left-- > 0; }
  };
  // Choice 2 waits three times, so 0, 1 or 2 keys stop it at its first, second or third wait. Only
  // the first wait comes before ins rises.
  for (const int keys : {0, 1, 2}) {
    SCOPED_TRACE(keys);
    Urna u = popolazione({1, 2, 3}, 2);
    OneKey console(keys);
    EXPECT_THROW(bernoulli(console, u), InputEnded);
    EXPECT_EQ(u.ins, keys >= 1 ? 2 : 1);
  }
  // Choice 3 has no variances screen and waits just twice.
  for (const int keys : {0, 1}) {
    SCOPED_TRACE(keys);
    Urna u = popolazione({1, 2, 3}, 2);
    OneKey console(keys);
    EXPECT_THROW(blocco(console, u), InputEnded);
    EXPECT_EQ(u.ins, keys >= 1 ? 2 : 1);
  }
}

struct CountCase {
  const char* name;
  int N, n;
  int64_t bernoulli, blocco;  // kLimite + 1 marks a refused count
};

// Found by GoogleTest through argument lookup, so a failure shows the case's name and not the
// bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class Counts : public testing::TestWithParam<CountCase> {};

// One past the limit stands for every larger count, whatever its true size.
constexpr int64_t kOver = campioni::kLimite + 1;

// 500 to the power 499 fits no integer type, so counting has to stop at the limit and not multiply
// to the end. The limit itself is allowed: 256^3 and 8^8 are both 16777216, while 257^3 = 16974593
// is refused. For blocks, 466 over 3 is 16757360 and 467 over 3 is 16865705; n and N - n give the
// same count, as 466 over 463 shows.
TEST_P(Counts, ExactUpToTheLimit) {
  const CountCase& c = GetParam();
  EXPECT_EQ(campioni::contaBernoulli(c.N, c.n), c.bernoulli);
  EXPECT_EQ(campioni::contaBlocco(c.N, c.n), c.blocco);
}

INSTANTIATE_TEST_SUITE_P(
    Sampling, Counts,
    testing::Values(
        CountCase{"N8n2", 8, 2, 64, 28}, CountCase{"N20n2", 20, 2, 400, 190},
        CountCase{"N42n2", 42, 2, 1764, 861}, CountCase{"N43n2", 43, 2, 1849, 903},
        CountCase{"N30n2", 30, 2, 900, 435}, CountCase{"N31n2", 31, 2, 961, 465},
        CountCase{"N500n499", 500, 499, kOver, 500}, CountCase{"N500n500", 500, 500, kOver, 1},
        CountCase{"N500n250", 500, 250, kOver, kOver},
        CountCase{"N256n3", 256, 3, 16777216, 2763520}, CountCase{"N257n3", 257, 3, kOver, 2796160},
        CountCase{"N466n3", 466, 3, kOver, 16757360}, CountCase{"N467n3", 467, 3, kOver, kOver},
        CountCase{"N467n464", 467, 464, kOver, kOver},
        CountCase{"N466n463", 466, 463, kOver, 16757360}, CountCase{"N8n8", 8, 8, 16777216, 1},
        CountCase{"N500n2", 500, 2, 250000, 124750}),
    CaseName());

TEST(Sampling, MoreThanTwoToTheTwentyFourIsRefusedWithOneKeyWait) {
  Urna u = popolazione(unoA(257), 3);
  // A recognisable old count: a refusal must leave it as it is.
  u.comb = 7;
  for (const bool withReplacement : {true, false}) {
    SCOPED_TRACE(withReplacement);
    // 257 over 3 would be accepted as a block count, so the second round needs larger samples: 257
    // over 250 is far beyond the limit.
    if (!withReplacement) u.n = 250, u.m = 257;
    ScriptedConsole console;
    const Urna before = u;
    withReplacement ? bernoulli(console, u) : blocco(console, u);
    // The message and its key wait are the whole output: the refusal comes before any population
    // line or table.
    EXPECT_EQ(console.transcript, "\n\n\tTROPPI CAMPIONI (PIU' DI 16777216) !!!" + kKey);
    EXPECT_EQ(u.comb, before.comb);
    EXPECT_EQ(u.ins, 1);
    EXPECT_TRUE(u.matrix.empty());
  }
}

// The lists that funz and funzB give, sample by sample, with the variance loop.
struct Liste {
  std::vector<float> medie, var;
};

// The slow reference for the fast enumerators: it walks through the samples with funz or funzB and
// keeps each mean and variance. Roundings happen in a fixed order, since results are compared
// exactly.
Liste passoPasso(const Urna& u, bool withReplacement) {
  Liste out;
  const int64_t S =
      withReplacement ? campioni::contaBernoulli(u.m, u.n) : campioni::contaBlocco(u.m, u.n);
  std::vector<float> vet(u.n);
  float media = 0;
  if (withReplacement) {
    std::fill(vet.begin(), vet.end(), u.pop[0]);
    // Equal values have that value as their mean; taking it directly avoids a rounded sum and
    // keeps the sign of a negative zero.
    media = u.pop[0];
  } else {
    for (int i = 0; i < u.n; ++i) vet[i] = u.pop[i], media = narrow(double{vet[i]} + media);
    media = narrow(double{media} / u.n);
  }
  for (int64_t k = 0; k < S; ++k) {
    // The first sample is already in place, so S samples take S - 1 steps and the last one is
    // never advanced.
    if (k > 0) {
      (withReplacement ? funz : funzB)(vet.data(), u.pop.data(), u.n, media, u.m);
    }
    out.medie.push_back(media);
    float v = 0;
    // Each squared deviation is taken from the already narrowed mean, divided by n and then added
    // with a narrowing; summing first and dividing once could differ in the last bit.
    for (int s = 0; s < u.n; ++s) v = narrow(std::pow(double{vet[s]} - media, 2.0) / u.n + v);
    out.var.push_back(v);
  }
  return out;
}

// The reference table: MF makes one row per distinct value in order of first occurrence, and
// ordinaMat sorts those rows.
Tabella tabellaMF(const std::vector<float>& list) {
  Tabella t;
  int32_t num = 0;
  MF(static_cast<int32_t>(list.size()), t, list.data(), num);
  ordinaMat(t, num);
  return t;
}

// Scaled square roots, ascending from about -0.4: their sums seldom coincide, so nearly as many
// distinct means as samples can arise.
std::vector<float> irregolare(int N) {
  std::vector<float> v(N);
  for (int i = 0; i < N; ++i) v[i] = narrow(std::sqrt(i + 1.0) * 3.7 - 4.1);
  return v;
}

struct LargeCase {
  const char* name;
  int N, n;
  bool withReplacement;
  bool irregular;
};

void PrintTo(const LargeCase& c, std::ostream* os) {
  *os << c.name;
}

class BeyondNineHundred : public testing::TestWithParam<LargeCase> {};

// Every per-sample value and so every table equals the step-by-step enumeration.
TEST_P(BeyondNineHundred, TablesEqualThoseOfTheStepByStepLists) {
  const LargeCase& c = GetParam();
  Urna u = popolazione(c.irregular ? irregolare(c.N) : unoA(c.N), static_cast<int16_t>(c.n));
  const Liste liste = passoPasso(u, c.withReplacement);
  // Guards the case list: up to 900 samples the lists are held and the path meant here would not
  // be taken.
  ASSERT_GT(liste.medie.size(), 900u);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, c.withReplacement));
  EXPECT_EQ(u.comb, static_cast<int32_t>(liste.medie.size()));
  EXPECT_EQ(u.matrix, tabellaMF(liste.medie));
  EXPECT_EQ(u.num(), static_cast<int32_t>(u.matrix.size()));
  // Only choice 2 has a variances table to compare.
  if (c.withReplacement) {
    EXPECT_EQ(u.matrix2, tabellaMF(liste.var));
    EXPECT_EQ(u.num2(), static_cast<int32_t>(u.matrix2.size()));
  }
}

// The sample counts run from 903 for Blocco43of2 to 4,272,048 for Blocco33of7.
// Bernoulli4of6Irregular draws more values than the population has, which only replacement allows.
INSTANTIATE_TEST_SUITE_P(
    Sampling, BeyondNineHundred,
    testing::Values(LargeCase{"Bernoulli31of2", 31, 2, true, false},
                    LargeCase{"Bernoulli10of3Irregular", 10, 3, true, true},
                    LargeCase{"Bernoulli4of6Irregular", 4, 6, true, true},
                    LargeCase{"Bernoulli3of9", 3, 9, true, false},
                    LargeCase{"Bernoulli5of5Irregular", 5, 5, true, true},
                    LargeCase{"Blocco43of2", 43, 2, false, false},
                    LargeCase{"Blocco12of6Irregular", 12, 6, false, true},
                    LargeCase{"Blocco20of5Irregular", 20, 5, false, true},
                    LargeCase{"Blocco20of17", 20, 17, false, false},
                    // More distinct values than are counted on the fly: the tables built
                    // from the lists of their values, the means' alone (261,708 and
                    // 512,836 rows) and both; past 2^22 samples, by key prefixes, the
                    // means' alone and both in one pass.
                    LargeCase{"Blocco27of6Irregular", 27, 6, false, true},
                    LargeCase{"Blocco30of6Irregular", 30, 6, false, true},
                    LargeCase{"Bernoulli120of3Irregular", 120, 3, true, true},
                    LargeCase{"Blocco33of7Irregular", 33, 7, false, true},
                    LargeCase{"Bernoulli162of3Irregular", 162, 3, true, true}),
    CaseName());

// Sums that leave the float range make infinite means, one row however many samples give
// them, beside more distinct finite means than the counting takes.
TEST(Sampling, InfiniteMeansOfAHugePopulationAreOneRow) {
  std::vector<float> values = irregolare(150);
  // The largest value becomes about 1.65e38, still a finite float, but three such values exceed
  // the float maximum of about 3.4e38.
  for (float& x : values) x *= 4e36f;
  Urna u = popolazione(values, 3);
  const Liste liste = passoPasso(u, false);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, false));
  // Proves that the case really has more than 262,144 distinct means.
  ASSERT_GT(u.num(), 1 << 18);
  EXPECT_EQ(u.matrix.back()[0], std::numeric_limits<float>::infinity());
  EXPECT_GT(u.matrix.back()[1], 1.0f);
  EXPECT_EQ(u.matrix, tabellaMF(liste.medie));
}

TEST(Sampling, ListsAreHeldUpToNineHundredSamples) {
  struct Case {
    int N;
    bool withReplacement;
    size_t held;
  };
  // The boundary from both sides: 30^2 = 900 is held and 31^2 = 961 is not; 42 over 2 = 861 is
  // held and 43 over 2 = 903 is not.
  for (const Case c :
       {Case{30, true, 900}, Case{31, true, 0}, Case{42, false, 861}, Case{43, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.N << " " << c.withReplacement);
    Urna u = popolazione(irregolare(c.N), 2);
    ScriptedConsole console;
    ASSERT_TRUE(campioni::calcola(console, u, c.withReplacement));
    EXPECT_EQ(u.medie.size(), c.held);
    if (c.held > 0) {
      // Up to the limit the statistics are the sums narrowed at every addition.
      float MdM = 0;
      for (const float x : u.medie) MdM = narrow(double{x} + MdM);
      EXPECT_EQ(u.MdM, narrow(double{MdM} / u.comb));
    }
  }
}

TEST(Sampling, FastEnumeratorsMatchFunzOnHugeValuesToo) {
  // Values beyond the prompts' reach take the checked narrowing; the values agree.
  Urna u = popolazione({-1e30f, 2.5f, 1e36f, 2e38f, 3e38f}, 3);
  const Liste liste = passoPasso(u, true);
  using campioni::Controllato;
  campioni::Enumerazione e = campioni::apriEnumerazione<Controllato>(u.pop.data(), u.m, u.n, true);
  std::vector<float> m(liste.medie.size()), v(liste.var.size());
  size_t at = 0;
  // Each call may deliver fewer samples than there is room for, so the loop goes on from where it
  // stopped until a call returns 0.
  for (size_t k;
       (k = campioni::prossimi<Controllato>(e, m.data() + at, v.data() + at, m.size() - at)) > 0;) {
    at += k;
  }
  EXPECT_EQ(at, m.size());
  for (size_t k = 0; k < m.size(); ++k) {
    SCOPED_TRACE(k);
    // Bits are compared because == would take -0 and 0 for the same value.
    EXPECT_EQ(bitsOf(m[k]), bitsOf(liste.medie[k]));
    EXPECT_EQ(bitsOf(v[k]), bitsOf(liste.var[k]));
  }
}

TEST(Sampling, LongWorkReportsProgressAndEndsIt) {
  struct Progress : Console {
    std::vector<double> shown;
    int done = 0;
    void clearScreen() override {}
    void write(std::string_view) override {}
    std::optional<std::string> readWord() override { return std::nullopt; }
    bool waitKey() override { return true; }
    void progress(double fraction) override { shown.push_back(fraction); }
    void progressDone() override { ++done; }
  };
  for (const bool withReplacement : {true, false}) {
    SCOPED_TRACE(withReplacement);
    // Block: irregular values whose means outgrow the counting and take the sorted list.
    Urna u = popolazione(irregolare(withReplacement ? 40 : 27), withReplacement ? 3 : 6);
    Progress console;
    ASSERT_TRUE(campioni::calcola(console, u, withReplacement));
    // 40^3 = 64,000 samples, or 27 over 6 = 296,010, are enough work for several reports. They
    // must never go back, start above 0 and stay within 1, and the end is announced once.
    ASSERT_GE(console.shown.size(), 3u);
    EXPECT_TRUE(std::is_sorted(console.shown.begin(), console.shown.end()));
    EXPECT_GT(console.shown.front(), 0.0);
    EXPECT_LE(console.shown.back(), 1.0);
    EXPECT_EQ(console.done, 1);
  }
}

TEST(Sampling, NegativeZeroFirstMeanShowsItsSignOnBothSidesOfNineHundred) {
  // Nine samples use the held lists, 961 the other path.
  for (const int N : {3, 31}) {
    SCOPED_TRACE(N);
    std::vector<float> values = unoA(N - 1);
    values.insert(values.begin(), -0.0f);
    Urna u = popolazione(values, 2);
    ScriptedConsole console;
    bernoulli(console, u);
    // Only the sample of two negative zeros has this mean, hence F1= 1. Adding -0 to a sum that
    // starts at +0 gives +0, so a mean computed that way would lose the sign.
    EXPECT_NE(console.transcript.find("Tabella medie\n\n\tXm1= -0 F1= 1\n"), std::string::npos);
    EXPECT_NE(console.transcript.find("Tabella variaze\n\n\tVar1= 0 F1= "), std::string::npos);
  }
}

// Beyond 900 samples the three statistics over all samples are summed without drift:
// they equal the exactly rounded values of the exact sums over the step-by-step lists.
TEST(Sampling, StatisticsBeyondNineHundredAreTheRoundedExactValues) {
  Urna u = popolazione({80.1f, 75.3f, 91.7f, 66.2f, 88.8f, 79.4f, 83.05f, 70.9f}, 6);
  const Liste liste = passoPasso(u, true);
  // 8^6 samples.
  ASSERT_EQ(liste.medie.size(), 262144u);
  ScriptedConsole console;
  ASSERT_TRUE(campioni::calcola(console, u, true));
  // Exact sums: every float is an integer multiple of 2^-40 here, far within 128 bits.
  auto exactMean = [](const std::vector<float>& list) {
    // A mean near 79 scaled by 2^40 and summed 2^18 times passes 2^64, so a 64-bit sum would
    // overflow.
    Int128 sum = 0;
    for (const float x : list) {
      const double scaled = std::ldexp(double{x}, 40);
      // Checks the claim that scaling leaves no fraction; otherwise the cast would drop bits and
      // the sum would not be exact.
      EXPECT_EQ(scaled, std::trunc(scaled));
      sum += static_cast<Int128>(scaled);
    }
    const long double mean = static_cast<long double>(sum) / list.size() / 0x1p40L;
    return static_cast<float>(mean);
  };
  const float MdM = exactMean(liste.medie);
  EXPECT_EQ(u.MdM, MdM);
  EXPECT_EQ(u.MdS, exactMean(liste.var));
  long double dev = 0;
  // Deviations are taken from the mean already rounded to float, as the expected statistic is
  // defined, not from the exact one.
  for (const float x : liste.medie) dev += std::pow(static_cast<long double>(x) - MdM, 2);
  EXPECT_EQ(u.VdM, static_cast<float>(dev / liste.medie.size()));
  // The same sums narrowed at every addition drift away from it.
  float naive = 0;
  for (const float x : liste.medie) naive = narrow(double{x} + naive);
  // Shows that these values can tell the two methods apart; if both agreed, the checks above would
  // prove nothing about drift.
  EXPECT_NE(narrow(double{naive} / liste.medie.size()), MdM);
}

}  // namespace
