// The frequency tables: MF and ordinaMat on tricky lists, the fast builders against them,
// and the printing of the rows.
#include "urna/tabelle/frequenze.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "common/text/float_parts.hpp"
#include "common/text/format.hpp"
#include "tests/support/case_names.hpp"
#include "tests/support/scripted_console.hpp"
#include "urna/campionamento.hpp"
#include "urna/enumeratori.hpp"
#include "urna/statistiche.hpp"
#include "urna/tabelle/conteggio.hpp"
#include "urna/tabelle/costruttore.hpp"
#include "urna/tabelle/elenco.hpp"
#include "urna/tabelle/stampa.hpp"

namespace {

using Row = std::array<float, 2>;

Tabella tabellaMF(const std::vector<float>& list, bool sorted = true) {
  Tabella t{{99, 99}};  // a stale row of an earlier run
  int32_t num = -1;
  MF(static_cast<int32_t>(list.size()), t, list.data(), num);
  EXPECT_EQ(num, static_cast<int32_t>(t.size()));
  if (sorted) ordinaMat(t, num);
  return t;
}

// Rows compared bit for bit, so that the sign of a zero counts.
std::vector<std::array<uint32_t, 2>> bits(const Tabella& t) {
  std::vector<std::array<uint32_t, 2>> out;
  for (const Row& r : t) out.push_back({bitsOf(r[0]), bitsOf(r[1])});
  return out;
}

const float kOne = 1.0f;
const float kOneUp = std::nextafter(1.0f, 2.0f);

struct TableCase {
  const char* name;
  std::vector<float> list;
  Tabella unsorted;  // MF alone: rows in order of first occurrence
  Tabella sorted;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class Tables : public testing::TestWithParam<TableCase> {};

TEST_P(Tables, MFThenOrdinaMat) {
  const TableCase& c = GetParam();
  EXPECT_EQ(bits(tabellaMF(c.list, false)), bits(c.unsorted));
  EXPECT_EQ(bits(tabellaMF(c.list)), bits(c.sorted));
}

INSTANTIATE_TEST_SUITE_P(
    Frequenze, Tables,
    testing::Values(TableCase{"AllEqual", {2.5, 2.5, 2.5, 2.5}, {{2.5, 4}}, {{2.5, 4}}},
                    TableCase{"AllDistinct",
                              {3, -1, 2, 0.5},
                              {{3, 1}, {-1, 1}, {2, 1}, {0.5, 1}},
                              {{-1, 1}, {0.5, 1}, {2, 1}, {3, 1}}},
                    TableCase{"LastBitApart",
                              {kOneUp, kOne, kOneUp},
                              {{kOneUp, 2}, {kOne, 1}},
                              {{kOne, 1}, {kOneUp, 2}}},
                    TableCase{"RepeatsAtZeroFiveSeven",
                              {7, 1, 2, 3, 4, 7, 5, 7},
                              {{7, 3}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}},
                              {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 3}}},
                    TableCase{"NegativesFirst",
                              {-0.25, -3, 1e-30f, -1e30f},
                              {{-0.25, 1}, {-3, 1}, {1e-30f, 1}, {-1e30f, 1}},
                              {{-1e30f, 1}, {-3, 1}, {-0.25, 1}, {1e-30f, 1}}},
                    TableCase{"ZerosAreOneValueShownAsFirstMet",
                              {-0.0f, 1, 0.0f, -0.0f},
                              {{-0.0f, 3}, {1, 1}},
                              {{-0.0f, 3}, {1, 1}}},
                    TableCase{"PositiveZeroFirst", {0.0f, -0.0f}, {{0.0f, 2}}, {{0.0f, 2}}}),
    CaseName());

TEST(OrdinaMat, FrequencyTravelsWithItsValue) {
  Tabella t{{3, 5}, {1, 6}, {2, 7}, {42, 42}};
  ordinaMat(t, 3);  // rows beyond the count are not looked at
  EXPECT_EQ(t, (Tabella{{1, 6}, {2, 7}, {3, 5}, {42, 42}}));
}

// A list with every trap: repeats, both zeros, neighbours in the last bit, negatives.
std::vector<float> listaDifficile(size_t size, uint32_t distinct, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<float> pool;
  for (uint32_t i = 0; i < distinct; ++i) {
    const float x = std::ldexp(static_cast<float>(gen() % 100000) - 50000.0f, -int(gen() % 20));
    pool.push_back(x);
    pool.push_back(std::nextafter(x, 1e30f));
  }
  pool.push_back(0.0f);
  pool.push_back(-0.0f);
  std::vector<float> list(size);
  for (float& x : list) x = pool[gen() % pool.size()];
  return list;
}

// The second pass of a builder that has one.
void distribuisciLista(campioni::Elenco&, const std::vector<float>&, size_t) {}
void distribuisciLista(campioni::Costruttore& c, const std::vector<float>& list, size_t pezzo) {
  for (size_t at = 0; at < list.size(); at += pezzo) {
    campioni::distribuisci(c, list.data() + at, std::min(pezzo, list.size() - at));
  }
}

// The table of a builder fed in pieces of `pezzo` values.
template <class Tavola>
Tabella costruita(const std::vector<float>& list, size_t pezzo) {
  Tavola c;
  for (size_t at = 0; at < list.size(); at += pezzo) {
    campioni::prendi(c, list.data() + at, std::min(pezzo, list.size() - at));
  }
  distribuisciLista(c, list, pezzo);
  Tabella t{{99, 99}};  // a stale table of an earlier run
  campioni::chiudi(c, t);
  return t;
}

TEST(Frequenze, CountingAndBuilderGiveTheTableOfMF) {
  struct Case {
    size_t size;
    uint32_t distinct;
  };
  // The last case has rows for more than one block of the builder.
  for (const Case c :
       {Case{1000, 3}, Case{5000, 200}, Case{20000, 50000}, Case{3000, 2}, Case{90000, 60000}}) {
    for (const unsigned seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.size << " " << c.distinct << " " << seed);
      const std::vector<float> list = listaDifficile(c.size, c.distinct, seed);
      const Tabella expected = tabellaMF(list);

      campioni::Conteggio conteggio = campioni::apriConteggio(size_t{1} << 18);
      const size_t third = list.size() / 3;
      ASSERT_TRUE(campioni::conta(conteggio, list.data(), third));
      ASSERT_TRUE(campioni::conta(conteggio, list.data() + third, list.size() - third));
      Tabella counted;
      campioni::chiudi(conteggio, counted);
      EXPECT_EQ(bits(counted), bits(expected));

      EXPECT_EQ(bits(costruita<campioni::Elenco>(list, 1000)), bits(expected));
      EXPECT_EQ(bits(costruita<campioni::Costruttore>(list, 1000)), bits(expected));
    }
  }
}

const float kInf = std::numeric_limits<float>::infinity();

struct BuilderCase {
  const char* name;
  std::vector<float> list;
};

void PrintTo(const BuilderCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<float> ripetuti(size_t size, const std::vector<float>& values) {
  std::vector<float> list(size);
  for (size_t i = 0; i < size; ++i) list[i] = values[i % values.size()];
  return list;
}

std::vector<float> distinti(size_t size) {
  std::vector<float> list(size);
  for (size_t i = 0; i < size; ++i) list[i] = static_cast<float>((i * 7919) % size) - 300.5f;
  return list;
}

// Floats by their keys in the builder's order: a 16-bit prefix and the low half within it.
float diChiave(uint32_t prefisso, uint32_t resto) {
  const uint32_t key = prefisso << 16 | resto;
  const uint32_t u = (key & 0x80000000u) != 0 ? (key & 0x7FFFFFFFu) : ~key;
  return floatOf(u);
}

// `size` values of one prefix, at both ends of its low halves and between.
std::vector<float> gruppo(size_t size) {
  return ripetuti(size, {diChiave(0xBF80, 0xFFFF), diChiave(0xBF80, 0), diChiave(0xBF80, 7),
                         diChiave(0x4000, 0xFFFF), diChiave(0x4000, 0)});
}

class Builder : public testing::TestWithParam<BuilderCase> {};

// Whichever builder, however it is fed, the table is the one of MF and ordinaMat, bit for
// bit.
TEST_P(Builder, GivesTheTableOfMFForAnyPieces) {
  const std::vector<float>& list = GetParam().list;
  const auto expected = bits(tabellaMF(list));
  for (const size_t pezzo : {size_t{1}, size_t{5}, list.size()}) {
    SCOPED_TRACE(testing::Message() << "pezzo " << pezzo);
    EXPECT_EQ(bits(costruita<campioni::Elenco>(list, pezzo)), expected);
    EXPECT_EQ(bits(costruita<campioni::Costruttore>(list, pezzo)), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frequenze, Builder,
    testing::Values(BuilderCase{"AllEqual", std::vector<float>(1001, 2.5f)},
                    BuilderCase{"AllDistinct", distinti(1001)},
                    BuilderCase{"TwoInterleaved", ripetuti(1001, {3, -1})},
                    BuilderCase{"LastBitApart", ripetuti(1001, {kOneUp, kOne, kOneUp, 0.5f})},
                    BuilderCase{"NegativeZeroBesideZero", ripetuti(1001, {-0.0f, 1, 0.0f, -1})},
                    BuilderCase{"PositiveZeroFirst", ripetuti(1001, {1, 0.0f, -0.0f})},
                    BuilderCase{"Infinities", ripetuti(1001, {kInf, -2, -kInf, 3e38f, kInf})},
                    BuilderCase{"OneValue", {-7}},
                    // Groups of one prefix just under and at the size counted in a table of
                    // every low half, their edges included; a list one value longer than a
                    // piece of low halves; more rows than a piece of rows.
                    BuilderCase{"GroupJustSparse", gruppo(1705)},
                    BuilderCase{"GroupJustDense", gruppo(1024 * 5 / 2)},
                    BuilderCase{"OneMoreThanAPiece", distinti((size_t{1} << 17) + 1)},
                    BuilderCase{"MoreRowsThanAPiece", distinti((size_t{1} << 15) + 1)}),
    CaseName());

// A count given up within a call holds the values up to the one that filled it; a builder
// takes over from there, and a zero the count met keeps its sign in the table.
template <class Tavola>
Tabella dopoIlConteggio(const std::vector<float>& list) {
  const size_t pezzo = 700;
  campioni::Conteggio conteggio = campioni::apriConteggio(1000);
  Tavola c;
  for (size_t at = 0; at < list.size(); at += pezzo) {
    const size_t k = std::min(pezzo, list.size() - at);
    if (conteggio.valido) {
      const size_t prima = conteggio.visti;
      if (campioni::conta(conteggio, list.data() + at, k)) continue;
      EXPECT_LT(conteggio.visti - prima, k);  // given up within the call
      campioni::prendi(c, conteggio);
      const size_t presi = conteggio.visti - prima;
      campioni::prendi(c, list.data() + at + presi, k - presi);
    } else {
      campioni::prendi(c, list.data() + at, k);
    }
  }
  EXPECT_FALSE(conteggio.valido);
  distribuisciLista(c, list, pezzo);
  Tabella t;
  campioni::chiudi(c, t);
  return t;
}

TEST(Frequenze, BuildersTakeOverACountThatGaveUp) {
  std::vector<float> list = distinti(5000);
  list[3] = -0.0f;
  list[4000] = 0.0f;
  list[4001] = list[10];  // counted twice: once in the count, once after it
  const auto expected = bits(tabellaMF(list));
  EXPECT_EQ(bits(dopoIlConteggio<campioni::Elenco>(list)), expected);
  EXPECT_EQ(bits(dopoIlConteggio<campioni::Costruttore>(list)), expected);
}

TEST(Frequenze, CountingHoldsExactlyItsCapacity) {
  std::vector<float> list(4096);
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<float>(i);
  campioni::Conteggio conteggio = campioni::apriConteggio(4096);
  EXPECT_TRUE(campioni::conta(conteggio, list.data(), list.size()));
  const float more = 5000;
  EXPECT_FALSE(campioni::conta(conteggio, &more, 1));
}

TEST(Frequenze, CountingGivesUpBeyondItsCapacity) {
  std::vector<float> list(5000);
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<float>(i);
  campioni::Conteggio conteggio = campioni::apriConteggio(1000);
  EXPECT_FALSE(campioni::conta(conteggio, list.data(), list.size()));
  EXPECT_FALSE(conteggio.valido);
  EXPECT_FALSE(campioni::conta(conteggio, list.data(), 1));
}

TEST(Frequenze, CountingGivesUpEarlyWhenItsShareOfDistinctValuesCannotFit) {
  // 2^16 values, within a capacity of 2^15: 20,000 distinct ones among 2^22 values in all
  // would come, in proportion, to 1.28 M, so the count stops here; among 2^17 to 40,000, so
  // it goes on. 9,000 distinct ones are too small a share to judge by: the values repeat.
  struct Case {
    uint32_t distinct;
    size_t totale;
    bool valido;
  };
  for (const Case c : {Case{20000, size_t{1} << 22, false}, Case{20000, size_t{1} << 17, true},
                       Case{9000, size_t{1} << 24, true}}) {
    SCOPED_TRACE(testing::Message() << c.distinct << " of " << c.totale);
    std::vector<float> list(65536);
    for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<float>(i % c.distinct);
    campioni::Conteggio conteggio = campioni::apriConteggio(size_t{1} << 15, c.totale);
    EXPECT_EQ(campioni::conta(conteggio, list.data(), list.size()), c.valido);
    EXPECT_EQ(conteggio.valido, c.valido);
  }
}

TEST(Frequenze, WeightedStatisticsOfATable) {
  const Tabella t{{1, 3}, {2, 1}};
  EXPECT_EQ(campioni::mediaPesata(t, 2, 4), 1.25f);
  EXPECT_EQ(campioni::scartoPesato(t, 2, 4, 1.25f), 0.1875f);
}

TEST(Frequenze, RowsPrintNumberedFromOneWithWholeFrequencies) {
  ScriptedConsole console;
  const Tabella t{{-0.5f, 3}, {1.0f / 3, 9999999}, {2, 10000000}, {5, 16777216}};
  campioni::stampaTabella(console, "\n\n\tTabella medie", "Xm", t, 4);
  EXPECT_EQ(console.transcript,
            "\n\n\tTabella medie\n\n\tXm1= -0.5 F1= 3\n\n\tXm2= 0.333333 F1= 9999999"
            "\n\n\tXm3= 2 F1= 1e+07\n\n\tXm4= 5 F1= 1.677722e+07");
}

TEST(Frequenze, LongTablesPrintInChunksWithTheSameText) {
  struct Counting : Console {
    int writes = 0;
    std::string transcript;
    void clearScreen() override {}
    void write(std::string_view text) override {
      ++writes;
      transcript += text;
    }
    std::optional<std::string> readWord() override { return std::nullopt; }
    bool waitKey() override { return false; }
  };
  Tabella t;
  std::string expected = "\n\n\tTabella variaze";
  for (int i = 0; i < 20000; ++i) {
    t.push_back({static_cast<float>(i) / 8, static_cast<float>(i % 7 + 1)});
    expected += "\n\n\tVar" + std::to_string(i + 1) + "= " + formatFloat(t.back()[0]) +
                " F1= " + std::to_string(i % 7 + 1);
  }
  Counting console;
  campioni::stampaTabella(console, "\n\n\tTabella variaze", "Var", t, 20000);
  EXPECT_EQ(console.transcript, expected);
  EXPECT_LT(console.writes, 20);
}

}  // namespace
