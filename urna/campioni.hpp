// The machinery behind choices 2 and 3 at every admitted size: exact sample counts, fast
// enumerators that give the same per-sample values as funz and funzB, and table builders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console.hpp"
#include "entry.hpp"
#include "urna.hpp"

namespace campioni {

// A float holds every whole number up to 2^24 exactly, so this is the largest count whose
// frequencies a table can store.
inline constexpr int64_t kLimite = 16777216;
// Up to here the lists and the statistics follow the step-by-step rounding literally.
inline constexpr int64_t kPiccolo = 900;

// N^n and C(N, n), exact; any count above kLimite comes back as kLimite + 1.
int64_t contaBernoulli(int N, int n);
int64_t contaBlocco(int N, int n);

// Narrowing policies. Within 1e15 in magnitude (the prompts give less than 1e9) no sum,
// mean or square of population values can leave the float range, so the plain conversion
// is exactly narrow(); a population beyond that takes the checked conversion.
struct Diretto {
  float operator()(double x) const { return static_cast<float>(x); }
};
struct Controllato {
  float operator()(double x) const { return narrow(x); }
};
bool popolazioneContenuta(const float* pop, int N);

// Samples with replacement in odometer order, a batch at a time: the samples of one batch
// share all positions but the last few, and run through every value of those.
struct Odometro {
  const float* pop = nullptr;
  int N = 0, n = 0;
  double dn = 0;
  int coda = 0;       // positions that vary within a batch
  int pre = 0;        // positions shared by a batch
  int L = 0;          // samples per batch, N^coda
  int64_t lotti = 0;  // batches still to give, N^pre at start
  bool primo = true;
  std::vector<int> r;        // ranks of the shared positions
  std::vector<float> P;      // their running sums, narrowed after each addition
  std::vector<int> cifre;    // the ranks of the varying positions, per sample of a batch
  std::vector<float> somme;  // running sums over the varying positions
  std::vector<double> T;     // squared deviations of each population value from each mean
  // The deviations already formed for recent means, by the bits of the mean.
  static constexpr int kBitCache = 10;
  std::vector<double> cache;
  std::vector<uint32_t> chiave;
  std::vector<uint8_t> pieno;
  bool usaCache = true;
  int64_t cercati = 0, mancati = 0;
};

template <class Stretto>
Odometro apriOdometro(const float* pop, int N, int n);
// Gives the means (and, when `var` is not null, the variances) of as many next batches as
// fit `room`; 0 once all are given (or when not even one batch of L values fits). The
// values equal those of funz and of the variance loop.
template <class Stretto>
size_t prossimiBernoulli(Odometro& o, float* medie, float* var, size_t room);

// Samples without replacement in lexicographic order; the means equal those of funzB.
struct Combinazione {
  const float* pop = nullptr;
  int N = 0, n = 0;
  double dn = 0;
  bool finito = false;
  std::vector<int> r;    // ranks of all positions but the last
  std::vector<float> P;  // their running sums
};

template <class Stretto>
Combinazione apriCombinazione(const float* pop, int N, int n);
// Gives whole runs of the last position, at most `room` means (room >= N); 0 at the end.
template <class Stretto>
size_t prossimiBlocco(Combinazione& c, float* medie, size_t room);

// Counts distinct values with exact float equality in a flat open-addressing table, while
// their number stays small enough.
struct Conteggio {
  std::vector<uint64_t> slot = std::vector<uint64_t>(1024, 0);  // frequency high, bits low
  size_t usati = 0;
  size_t maxSlot = size_t{1} << 19;  // up to 2^18 distinct values
  bool valido = true;                // false once there were too many
  bool zero = false;                 // a zero has been seen
  float zeroPrimo = 0;               // the first zero seen: its sign is the one the row shows
};

Conteggio apriConteggio(size_t maxDistinti);
// Counts the values; false (and the count is given up) beyond the capacity.
bool conta(Conteggio& c, const float* v, size_t len);
// The ascending table of the values counted.
void righe(const Conteggio& c, Tabella& rows);

// A list of S values held in the upper half of the storage of its own table: avoids a
// second copy of millions of values. apriLista sizes the table and gives the list;
// chiudiLista sorts the list and turns it into the ascending table, returning its rows.
float* apriLista(Tabella& rows, size_t S);
int32_t chiudiLista(Tabella& rows, size_t S);

// Statistics over a table: the mean of its values weighted by their frequencies, and the
// mean square deviation from `centro`, both summed in extended precision, narrowed once.
float mediaPesata(const Tabella& rows, int32_t num, int64_t S);
float scartoPesato(const Tabella& rows, int32_t num, int64_t S, float centro);

// Progress over work whose total may grow; the fraction shown never goes back.
struct Avanzamento {
  Console* console;
  double totale;
  double fatto = 0;
  double mostrato = 0;
};

void avanza(Avanzamento& a, double quanto);

// The whole computation of choices 2 and 3 without any output: comb, the statistics and
// the tables. False when the count is above kLimite (nothing is changed then).
bool calcolaBernoulli(Console& console, Urna& urna);
bool calcolaBlocco(Console& console, Urna& urna);

// Writes the rows of a table under a heading: "\n\n\t" label row-number "= " value " F1= "
// frequency for each row, in chunks rather than row by row.
void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num);

}  // namespace campioni
