// urna's record against its dialogue: for a table of populations the record's rows and
// statistics are the texts the dialogue printed, the theory is right, and the samples are an
// independent enumeration whose means and variances are the tables' rows.
#include "urna/registro.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/case_names.hpp"
#include "tests/support/memory_sink.hpp"
#include "tests/support/no_screen.hpp"
#include "tests/support/scripted_console.hpp"
#include "urna/campionamento.hpp"
#include "urna/urna.hpp"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The values may be given in any order, since entered() sorts them; n is the sample size. PrintTo
// makes GoogleTest show the name instead of the raw bytes of the case.
struct PopolazioneCase {
  const char* name;
  std::vector<float> values;
  int16_t n;
  friend void PrintTo(const PopolazioneCase& c, std::ostream* os) { *os << c.name; }
};

// The dialogue's texts with a decimal comma, as the record writes them.
std::string comma(std::string text) {
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// Reads a record text back as a double. strtod also understands inf and nan, which the population
// with infinities needs.
double number(const std::string& text) {
  std::string point = text;
  std::replace(point.begin(), point.end(), ',', '.');
  return std::strtod(point.c_str(), nullptr);
}

// The text that follows `label` in the dialogue, to the end of its line.
std::string printed(const std::string& transcript, const std::string& label) {
  const size_t at = transcript.find(label);
  // A missing label yields a text that no record cell equals, so the comparison fails and names
  // the label.
  if (at == std::string::npos) return "<" + label + " not printed>";
  const size_t from = at + label.size();
  // A '<' also ends the value, so a mark that follows on the same line is not taken in. If neither
  // end is found, the length is larger than the rest and substr stops at the end of the text.
  return transcript.substr(from, transcript.find_first_of("\n<", from) - from);
}

// The rows "\n\n\t" label i "= " value " F1= " frequency that follow the heading.
std::vector<std::pair<std::string, std::string>> printedTable(const std::string& transcript,
                                                              const std::string& heading,
                                                              const std::string& label) {
  std::vector<std::pair<std::string, std::string>> rows;
  size_t at = transcript.find(heading);
  // Without the heading the result is empty, and the caller's row count then disagrees with the
  // file.
  if (at == std::string::npos) return rows;
  at += heading.size();
  const std::string start = "\n\n\t" + label;
  // Rows must follow each other without a gap: at is left on the character after a frequency, and
  // the first text that is not a new row ends the table.
  while (transcript.compare(at, start.size(), start) == 0) {
    const size_t value = transcript.find("= ", at) + 2;
    const size_t f = transcript.find(" F1= ", value);
    size_t end = f + 5;
    while (end < transcript.size() && transcript[end] != '\n' && transcript[end] != '<') ++end;
    rows.emplace_back(transcript.substr(value, f - value), transcript.substr(f + 5, end - f - 5));
    at = end;
  }
  return rows;
}

// The sorted population's texts as the dialogue lists them.
std::vector<std::string> printedPopulation(const std::string& transcript) {
  std::string list = printed(transcript, "---> { ");
  // Cuts the closing brace, so that the last value is followed by nothing.
  list = list.substr(0, list.rfind(" }"));
  std::vector<std::string> values;
  for (size_t from = 0;;) {
    const size_t sep = list.find(" ; ", from);
    values.push_back(list.substr(from, sep - from));
    // The last value has no separator after it; it has already been stored by the time the loop
    // ends.
    if (sep == std::string::npos) break;
    from = sep + 3;
  }
  return values;
}

// Every sample's ranks in the program's order: with repetition the last position runs
// fastest over all ranks; without, the ranks rise along the sample, lexicographically.
std::vector<std::vector<int>> ranks(int N, int n, bool conRipetizione, size_t limit) {
  std::vector<std::vector<int>> all;
  std::vector<int> r(n);
  // The first sample is 0 0 ... with repetition and 0 1 2 ... without.
  for (int i = 0; i < n; ++i) r[i] = conRipetizione ? 0 : i;
  for (;;) {
    all.push_back(r);
    // The limit is tested after storing a sample, so it must be at least 1 to stop the loop.
    if (all.size() == limit) return all;
    // p moves left past the positions already at their highest rank, to the rightmost one that can
    // still rise. If there is none, the enumeration is complete.
    int p = n - 1;
    if (conRipetizione) {
      while (p >= 0 && r[p] == N - 1) --p;
      if (p < 0) return all;
      // Positions after the raised one start again from 0: with N = 3 and n = 2, the sample 0 2 is
      // followed by 1 0.
      ++r[p];
      for (int q = p + 1; q < n; ++q) r[q] = 0;
    } else {
      while (p >= 0 && r[p] == N - n + p) --p;
      if (p < 0) return all;
      // Without repetition position p can reach at most N - n + p, which leaves room for larger
      // ranks after it. With N = 4 and n = 2, 0 3 has its last position at the maximum 3, so the
      // first rises to 1 and the next becomes 2, giving 1 2.
      ++r[p];
      for (int q = p + 1; q < n; ++q) r[q] = r[q - 1] + 1;
    }
  }
}

// Builds the state needed for sampling without going through the dialogue. The values are sorted
// first because the ranks of the samples refer to ascending order.
Urna entered(const PopolazioneCase& c) {
  Urna u;
  std::vector<float> v = c.values;
  std::sort(v.begin(), v.end());
  u.m = static_cast<int16_t>(v.size());
  std::copy(v.begin(), v.end(), u.pop.begin());
  u.n = c.n;
  u.ins = 1;
  // The program's own functions compute both statistics, so they carry its float rounding. The
  // mean comes first because the variance is taken around it.
  u.uM = campioni::mediaStretta(u.pop.data(), u.m);
  u.vM = campioni::scartoStretto(u.pop.data(), u.m, u.uM);
  return u;
}

// The theory from the population in double, by the other textbook route: E(x^2) - mu^2.
struct Theory {
  double mu, sigma2;
};
Theory theory(const std::vector<float>& values) {
  double sum = 0, squares = 0;
  for (const float x : values) {
    sum += x;
    // x is widened before the product, so the square is not rounded to float.
    squares += double{x} * x;
  }
  const double mu = sum / static_cast<double>(values.size());
  return {mu, squares / static_cast<double>(values.size()) - mu * mu};
}

void expectNear(const std::string& text, double expected, const char* what) {
  const double got = number(text);
  // A difference involving NaN cannot pass a tolerance test, so NaN is matched by kind and an
  // infinity by equality.
  if (!std::isfinite(expected)) {
    EXPECT_EQ(std::isnan(got), std::isnan(expected)) << what << ": " << text;
    if (!std::isnan(expected)) {
      EXPECT_EQ(got, expected) << what;
    }
    return;
  }
  // The tolerance is absolute up to 1 and relative above, so populations near 1e9 are judged by
  // their own scale.
  EXPECT_NEAR(got, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what << ": " << text;
}

class Registro : public testing::TestWithParam<PopolazioneCase> {};

TEST_P(Registro, IsWhatTheDialoguePrintedAndTheTheory) {
  const PopolazioneCase& c = GetParam();
  for (const bool conRipetizione : {true, false}) {
    SCOPED_TRACE(conRipetizione ? "con ripetizione" : "senza ripetizione");
    // Each mode gets a fresh population, console and sink, so nothing from the first run can
    // satisfy a check on the second.
    Urna u = entered(c);
    ScriptedConsole console;
    MemorySink sink;
    conRipetizione ? bernoulli(console, u, &sink) : blocco(console, u, &sink);
    const std::string& t = console.transcript;
    const std::string s = conRipetizione ? "-con-ripetizione.csv" : "-senza-ripetizione.csv";
    // The record has to end with done before its files are read.
    ASSERT_EQ(sink.calls.back(), "done");
    EXPECT_EQ(sink.largestPiece < (size_t{1} << 17), true) << "written in pieces";

    // The statistics: the printed texts, and the theory.
    const auto stats = csvRows(sink.files["statistiche" + s]);
    ASSERT_GE(stats.size(), 9u);
    EXPECT_EQ(stats[0],
              (std::vector<std::string>{"grandezza", "programma", "teoria", "differenza"}));
    std::map<std::string, std::vector<std::string>> byName;
    for (const auto& row : stats) {
      // Four cells in each row make the column indexes used below valid.
      ASSERT_EQ(row.size(), 4u);
      byName[row[0]] = row;
    }
    EXPECT_EQ(byName["media della popolazione"][1], comma(printed(t, "La media è ")));
    EXPECT_EQ(byName["varianza della popolazione"][1], comma(printed(t, "La varianza è ")));
    EXPECT_EQ(byName["media delle medie"][1], comma(printed(t, "La media delle Medie è ")));
    EXPECT_EQ(byName["varianza delle medie"][1], comma(printed(t, "La varianza delle Medie è ")));
    // The mean of the variances belongs to sampling with repetition; the other record must not
    // have the row at all.
    EXPECT_EQ(byName.count("media delle varianze"), conRipetizione ? 1u : 0u);
    if (conRipetizione) {
      EXPECT_EQ(byName["media delle varianze"][1], comma(printed(t, "La media delle Varianze è ")));
    }
    // Held as doubles so that the divisions below are not integer divisions.
    const double N = u.m, n = u.n;
    const Theory th = theory(c.values);
    expectNear(byName["media delle medie"][2], th.mu, "E(media)");
    // Without repetition the variance shrinks by (N - n) / (N - 1). For 1 2 3 and n = 2, sigma2 is
    // 2/3: the result is 1/3 with repetition and 1/6 without.
    const double var = conRipetizione ? th.sigma2 / n : th.sigma2 / n * (N - n) / (N - 1);
    expectNear(byName["varianza delle medie"][2], var, "Var(media)");
    if (conRipetizione) {
      // A sample variance that divides by n has mean sigma2 * (n - 1) / n: for 1 2 3 4 and n = 2
      // that is 1.25 / 2 = 0.625.
      expectNear(byName["media delle varianze"][2], th.sigma2 * (n - 1) / n, "E(varianza)");
    }
    EXPECT_EQ(byName["numero di campioni"][1], std::to_string(u.comb));
    EXPECT_EQ(number(byName["numero di campioni"][2]), u.comb);
    for (const char* name : {"media delle medie", "varianza delle medie"}) {
      const auto& row = byName[name];
      // With infinities in the population the theory is NaN and there is no difference to check.
      // Otherwise program = theory + difference must hold, within half a unit of the sixth decimal
      // plus a relative part for large values.
      if (!std::isfinite(number(row[2]))) continue;
      // The difference is of the float itself, which the text shows to six places.
      EXPECT_NEAR(number(row[1]), number(row[2]) + number(row[3]),
                  5e-7 + 1e-6 * std::fabs(number(row[1])))
          << name;
    }

    // The tables: the printed rows, the frequencies adding up.
    std::vector<std::pair<std::string, std::string>> tables[2] = {
        printedTable(t, "\n\n\tTabella medie", "Xm"),
        printedTable(t, "\n\n\tTabella variaze", "Var")};
    const std::string tableFiles[2] = {"medie" + s, "varianze" + s};
    // The variance table is compared for sampling with repetition only.
    for (int k = 0; k < (conRipetizione ? 2 : 1); ++k) {
      const auto rows = csvRows(sink.files[tableFiles[k]]);
      // The extra row is the header, which is also why file row i matches printed row i - 1 below.
      ASSERT_EQ(rows.size(), tables[k].size() + 1) << tableFiles[k];
      EXPECT_EQ(rows[0], (std::vector<std::string>{"valore", "frequenza", "frequenza relativa",
                                                   "frequenza cumulata"}));
      long long cumulative = 0;
      for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 4u);
        EXPECT_EQ(rows[i][0], comma(tables[k][i - 1].first)) << i;
        EXPECT_EQ(rows[i][1], tables[k][i - 1].second) << i;
        // The running total is rebuilt from the frequency column, so the cumulative column is
        // checked against it, and the final total against the number of samples.
        cumulative += std::stoll(rows[i][1]);
        EXPECT_EQ(rows[i][3], std::to_string(cumulative)) << i;
        expectNear(rows[i][2], std::stod(rows[i][1]) / u.comb, "frequenza relativa");
      }
      EXPECT_EQ(cumulative, u.comb);
    }

    // The samples: an enumeration of our own, their means and variances rows of the tables.
    const auto samples = csvRows(sink.files["campioni" + s]);
    // Up to 10000 samples are listed in full, beyond that just the first 1000. With 25 values and
    // n = 3 both cases occur: 15625 samples with repetition list 1000, 2300 without list them all.
    const size_t listed = u.comb <= 10000 ? static_cast<size_t>(u.comb) : 1000;
    ASSERT_EQ(samples.size(), listed + 1);
    EXPECT_EQ(byName["campioni elencati"][1], std::to_string(listed));
    // The ranks index the sorted texts the dialogue printed, so the sample cells are compared as
    // text, free of any rounding.
    const std::vector<std::string> population = printedPopulation(t);
    const auto expected = ranks(u.m, u.n, conRipetizione, listed);
    // Keyed by the printed text (rows of different floats may print alike), both zeros as one.
    const auto key = [](const std::string& text) { return text == "-0" ? std::string("0") : text; };
    std::map<std::string, long long> counts[2];
    for (size_t i = 1; i < samples.size(); ++i) {
      const auto& row = samples[i];
      // A row holds its number, the n values and the mean, then the variance if sampling is with
      // repetition: n + 3 or n + 2 cells.
      ASSERT_EQ(row.size(), static_cast<size_t>(u.n + (conRipetizione ? 3 : 2)));
      EXPECT_EQ(row[0], std::to_string(i));
      for (int j = 0; j < u.n; ++j) {
        ASSERT_EQ(row[1 + j], comma(population[expected[i - 1][j]])) << "sample " << i;
      }
      ++counts[0][key(row[1 + u.n])];
      if (conRipetizione) ++counts[1][key(row[2 + u.n])];
    }
    for (int k = 0; k < (conRipetizione ? 2 : 1); ++k) {
      std::map<std::string, long long> table;
      // Frequencies are added up because two table rows can share one key.
      for (const auto& [value, f] : tables[k]) table[key(comma(value))] += std::stoll(f);
      for (const auto& [value, count] : counts[k]) {
        // This holds for a shortened list too: a listed sample's mean or variance must have its
        // row in the table. Counts can be compared only when the list is complete.
        ASSERT_EQ(table.count(value), 1u) << tableFiles[k] << " has no row " << value;
        // Every sample listed: each row's frequency is the number of its samples.
        if (listed == static_cast<size_t>(u.comb)) {
          EXPECT_EQ(table[value], count) << value;
        }
      }
    }
  }
}

std::vector<float> spaced(int N, float start, float step) {
  std::vector<float> v(N);
  // Each value is computed from its index instead of by repeated addition, so rounding errors do
  // not pile up along the population.
  for (int i = 0; i < N; ++i) v[i] = start + step * static_cast<float>(i);
  return v;
}

// BothZeros can give a mean of zero with either sign, from -0 twice or from -1 and 1. Infinities
// makes the theory NaN. Large mixes values near 1e9 with one of a millionth. The last two are big
// enough to shorten the list of samples.
INSTANTIATE_TEST_SUITE_P(
    Popolazioni, Registro,
    testing::Values(PopolazioneCase{"Seed", {1, 2, 3, 4}, 2},
                    PopolazioneCase{"SeedOfThree", {1, 2, 3}, 2},
                    PopolazioneCase{"Negative", {-3, -1.5f, 0, 2, 7}, 3},
                    PopolazioneCase{"Decimals", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 2},
                    PopolazioneCase{"BothZeros", {-1, -0.0f, 1, 2}, 2},
                    PopolazioneCase{"Infinities", {-kInf, 1, 2.5f, kInf}, 2},
                    PopolazioneCase{
                        "Large", {999999999.0f, -999999999.0f, 123456789.0f, 0.000001f}, 3},
                    PopolazioneCase{"PastTenThousand", spaced(25, -3.7f, 0.41f), 3},
                    PopolazioneCase{"Huge", spaced(100, -11, 0.37f), 3}),
    CaseName());

TEST(RegistroPopolazione, ChoiceOneReplacesEveryFileOfTheLastPopulation) {
  // The session enters 4 3 2 1 with n = 2, samples with repetition, then enters 3 5 7 9 with n = 2
  // and leaves. The second population is never sampled.
  ScriptedConsole console("1 4 4 3 2 1 2 2 1 4 3 5 7 9 2 5");
  MemorySink sink;
  runUrna(console, noScreen, &sink);
  // The second population's files, and of the first run only what the second replaced.
  EXPECT_EQ(csvRows(sink.files["popolazione.csv"]),
            (std::vector<std::vector<std::string>>{
                {"posizione", "valore"}, {"1", "3"}, {"2", "5"}, {"3", "7"}, {"4", "9"}}));
  // These files were written by choice 2 for the first population; the second choice 1 has to
  // remove them, or they would describe values no longer in use.
  EXPECT_EQ(sink.files.count("medie-con-ripetizione.csv"), 0u);
  EXPECT_EQ(sink.files.count("statistiche-con-ripetizione.csv"), 0u);
  const auto stats = csvRows(sink.files["statistiche-popolazione.csv"]);
  ASSERT_EQ(stats.size(), 5u);
  // 3 5 7 9 has mean 6 and variance (9 + 1 + 1 + 9) / 4 = 5, both exact in a float, so the
  // difference is a plain 0.
  EXPECT_EQ(stats[3], (std::vector<std::string>{"media della popolazione", "6", "6", "0"}));
  EXPECT_EQ(stats[4], (std::vector<std::string>{"varianza della popolazione", "5", "5", "0"}));
  const std::vector<std::string> choiceTwo = {"begin statistiche-con-ripetizione.csv",
                                              "end statistiche-con-ripetizione.csv",
                                              "begin medie-con-ripetizione.csv",
                                              "end medie-con-ripetizione.csv",
                                              "begin varianze-con-ripetizione.csv",
                                              "end varianze-con-ripetizione.csv",
                                              "begin campioni-con-ripetizione.csv",
                                              "end campioni-con-ripetizione.csv",
                                              "done"};
  // The nine calls must appear as one unbroken run: each file is ended before the next begins, and
  // done comes after the last.
  const auto found =
      std::search(sink.calls.begin(), sink.calls.end(), choiceTwo.begin(), choiceTwo.end());
  EXPECT_NE(found, sink.calls.end());
  const auto discards =
      std::count_if(sink.calls.begin(), sink.calls.end(),
                    [](const std::string& c) { return c.starts_with("discard"); });
  // Seven files at each of the two entries, including the first, when no sampling has been done
  // yet.
  EXPECT_EQ(discards, 14) << "every sampling file, at each choice 1";
}

TEST(RegistroPopolazione, ExactTheoryTexts) {
  // The name is left empty because entered() does not use it.
  Urna u = entered({"", {1, 2, 3, 4}, 2});
  ScriptedConsole console;
  MemorySink sink;
  blocco(console, u, &sink);
  const auto stats = csvRows(sink.files["statistiche-senza-ripetizione.csv"]);
  ASSERT_EQ(stats.size(), 9u);
  // sigma^2 / n * (N - n) / (N - 1) = 1.25 / 2 * 2 / 3 in double, and the float's distance.
  EXPECT_EQ(stats[7], (std::vector<std::string>{"varianza delle medie", "0,416667",
                                                "0,41666666666666663", "-9,93410742555767e-09"}));
}

TEST(RegistroPopolazione, TooManySamplesLeaveNoRecord) {
  // 400 values in samples of 4 make 400^4 = 25,600,000,000 samples with repetition.
  Urna u = entered({"", spaced(400, 1, 1), 4});
  ScriptedConsole console;
  MemorySink sink;
  bernoulli(console, u, &sink);
  // The sink must receive no call whatever, not even a begin or a done.
  EXPECT_TRUE(sink.calls.empty());
}

}  // namespace
