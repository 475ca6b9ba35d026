// Speed of choices 2 and 3 without their output: enumeration, statistics and tables.
// `urna_bench --memoria CASE` runs one case once and prints the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "urna/campionamento.hpp"
#include "urna/enumeratori.hpp"
#include "urna/numero_campioni.hpp"
#include "urna/statistiche.hpp"
#include "urna/tabelle/frequenze.hpp"
#include "urna/urna.hpp"

namespace {

// Takes every text and key wait and shows nothing.
class Muta final : public Console {
 public:
  void clearScreen() override {}
  // Passing the pointer to DoNotOptimize keeps the compiler from treating the text as unused and
  // dropping the work that built it.
  void write(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
  std::optional<std::string> readWord() override { return std::nullopt; }
  bool waitKey() override { return true; }
};

// Benchmarks hold pointers to these rows and read them when they run, so a row must outlive its
// registration.
struct Caso {
  const char* nome;
  bool bernoulli;
  int N, n;
  bool radici;  // the square roots of 1 ... N instead of 1 ... N
};

// Append new rows at the end: main picks two by index. The four Bernoulli rows under Estremi all
// have N^n = 16,777,216 (256^3, 64^4, 16^6, 8^8). The two block rows stay just below that:
// C(466,3) = 16,757,360 and C(143,4) = 16,701,685.
const Caso kCasi[] = {
    {"Bernoulli/N3n6", true, 3, 6, false},
    {"Bernoulli/N10n5", true, 10, 5, false},
    {"Bernoulli/N8n8", true, 8, 8, false},
    {"Bernoulli/N16n6", true, 16, 6, false},
    {"Blocco/N12n6", false, 12, 6, false},
    {"Blocco/N28n10", false, 28, 10, false},
    {"Blocco/N28n10radici", false, 28, 10, true},
    // The largest admitted counts with irregular values: the most distinct rows.
    {"Estremi/Bernoulli/N256n3radici", true, 256, 3, true},
    {"Estremi/Bernoulli/N64n4radici", true, 64, 4, true},
    {"Estremi/Bernoulli/N16n6radici", true, 16, 6, true},
    {"Estremi/Bernoulli/N8n8radici", true, 8, 8, true},
    {"Estremi/Blocco/N466n3radici", false, 466, 3, true},
    {"Estremi/Blocco/N143n4radici", false, 143, 4, true},
};

Urna urnaDi(const Caso& c) {
  Urna u;
  u.m = static_cast<int16_t>(c.N);
  u.n = static_cast<int16_t>(c.n);
  for (int i = 0; i < c.N; ++i) {
    // Whole numbers give many equal sums (1 + 4 = 2 + 3) and so few distinct means; square roots
    // rarely coincide and keep the tables long. The root is taken in double and rounded once to
    // float.
    u.pop[i] = c.radici ? static_cast<float>(std::sqrt(i + 1.0)) : static_cast<float>(i + 1);
  }
  u.ins = 1;
  return u;
}

void calcola(const Caso& c, Console& console, Urna& u) {
  const bool ok =
      c.bernoulli ? campioni::calcola(console, u, true) : campioni::calcola(console, u, false);
  // A failed computation ends the process, so a partial run never enters the timings.
  if (!ok) std::abort();
}

void BM_Campionamento(benchmark::State& state, const Caso* c) {
  Muta console;
  Urna u = urnaDi(*c);
  for (auto _ : state) {
    calcola(*c, console, u);
    benchmark::DoNotOptimize(u.MdM);
  }
  // The counts are read after the loop because urnaDi does not set them; they describe the last
  // iteration, and each iteration repeats the same case.
  state.SetItemsProcessed(state.iterations() * u.comb);
  state.counters["righe_medie"] = u.num();
  if (c->bernoulli) state.counters["righe_varianze"] = u.num2();
}

// The whole choice with its text, thrown away: the cost of formatting the rows.
void BM_SceltaConTesto(benchmark::State& state, const Caso* c) {
  Muta console;
  Urna u = urnaDi(*c);
  for (auto _ : state) {
    c->bernoulli ? bernoulli(console, u) : blocco(console, u);
  }
  state.SetItemsProcessed(state.iterations() * u.comb);
  state.counters["righe_medie"] = u.num();
}

int memoria(const char* nome) {
  for (const Caso& c : kCasi) {
    if (std::strcmp(c.nome, nome) != 0) continue;
    Muta console;
    Urna u = urnaDi(c);
    calcola(c, console, u);
    // The peak covers the process's whole life and never falls, so a second case in the same run
    // would report the larger of the two.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: %ld KiB\n", nome, usage.ru_maxrss);
    return 0;
  }
  std::fprintf(stderr, "caso sconosciuto: %s\n", nome);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the benchmark library is initialised, which would not know this option.
  if (argc == 3 && std::strcmp(argv[1], "--memoria") == 0) return memoria(argv[2]);
  for (const Caso& c : kCasi) {
    // The address is of the array's own element, not of a loop copy, so it is still valid when the
    // benchmark runs later.
    benchmark::RegisterBenchmark(c.nome, BM_Campionamento, &c)->Unit(benchmark::kMillisecond);
  }
  // Index 1 is Bernoulli/N10n5 and index 4 below is Blocco/N12n6; the names given here must follow
  // if the array's order changes.
  benchmark::RegisterBenchmark("ConTesto/Bernoulli/N10n5", BM_SceltaConTesto, &kCasi[1])
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ConTesto/Blocco/N12n6", BM_SceltaConTesto, &kCasi[4])
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
