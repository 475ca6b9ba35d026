// The frequency tables: MF and ordinaMat on tricky lists, the fast builders against them,
// and the printing of the rows.
#include "frequenze.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "campionamento.hpp"
#include "conteggi.hpp"
#include "enumeratori.hpp"
#include "float_bits.hpp"
#include "format.hpp"
#include "scripted_console.hpp"
#include "statistiche.hpp"
#include "urna.hpp"

namespace {

using Row = std::array<float, 2>;

Tabella tabella(const std::vector<float>& list, bool sorted = true) {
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
  for (const Row& r : t) out.push_back({floatBits(r[0]), floatBits(r[1])});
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
  EXPECT_EQ(bits(tabella(c.list, false)), bits(c.unsorted));
  EXPECT_EQ(bits(tabella(c.list)), bits(c.sorted));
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
    [](const auto& info) { return std::string(info.param.name); });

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

TEST(Frequenze, CountingAndSortedListGiveTheTableOfMF) {
  struct Case {
    size_t size;
    uint32_t distinct;
  };
  for (const Case c : {Case{1000, 3}, Case{5000, 200}, Case{20000, 50000}, Case{3000, 2}}) {
    for (const unsigned seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.size << " " << c.distinct << " " << seed);
      const std::vector<float> list = listaDifficile(c.size, c.distinct, seed);
      const Tabella expected = tabella(list);

      campioni::Conteggio conteggio = campioni::apriConteggio(size_t{1} << 18);
      const size_t third = list.size() / 3;
      ASSERT_TRUE(campioni::conta(conteggio, list.data(), third));
      ASSERT_TRUE(campioni::conta(conteggio, list.data() + third, list.size() - third));
      Tabella counted;
      campioni::righe(conteggio, counted);
      EXPECT_EQ(bits(counted), bits(expected));

      Tabella sorted;
      float* lista = campioni::apriLista(sorted, list.size());
      std::copy(list.begin(), list.end(), lista);
      EXPECT_EQ(campioni::chiudiLista(sorted, list.size()), static_cast<int32_t>(expected.size()));
      EXPECT_EQ(bits(sorted), bits(expected));
    }
  }
}

TEST(Frequenze, SortedListOfOneRepeatedValueAndOfSingleValues) {
  for (const std::vector<float>& list :
       {std::vector<float>(777, -0.0f), std::vector<float>{5}, std::vector<float>{2, 1}}) {
    Tabella sorted;
    std::copy(list.begin(), list.end(), campioni::apriLista(sorted, list.size()));
    // Passes with one digit throughout are skipped, yet the progress still comes to its end.
    int passi = 0;
    campioni::chiudiLista(sorted, list.size(), [&passi] { ++passi; });
    EXPECT_EQ(bits(sorted), bits(tabella(list)));
    EXPECT_EQ(passi, campioni::kPassiLista);
  }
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
  // 2^16 values of 9,000 distinct ones, well within a capacity of 2^15: among 2^20 values in
  // all that share would come to 144,000, so the count stops here; among 2^17 it goes on.
  std::vector<float> list(65536);
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<float>(i % 9000);
  for (const auto& [totale, valido] :
       {std::pair{size_t{1} << 20, false}, {size_t{1} << 17, true}}) {
    SCOPED_TRACE(totale);
    campioni::Conteggio conteggio = campioni::apriConteggio(size_t{1} << 15, totale);
    EXPECT_EQ(campioni::conta(conteggio, list.data(), list.size()), valido);
    EXPECT_EQ(conteggio.valido, valido);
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
