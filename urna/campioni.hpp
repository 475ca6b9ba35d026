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

// Narrowing policies. Populations typed at the prompts are below 1e9 in magnitude, so no
// sum or square can leave the float range and the plain conversion is exactly narrow();
// populations beyond that bound take the checked conversion.
struct Diretto {
  float operator()(double x) const { return static_cast<float>(x); }
};
struct Controllato {
  float operator()(double x) const { return narrow(x); }
};
bool popolazioneContenuta(const float* pop, int N);

// Samples with replacement in odometer order, a batch at a time: the samples of one batch
// share all positions but the last few, and run through every value of those. Each call
// gives the means (and, when `var` is not null, the variances) of as many next batches as
// fit `room`; 0 once all are given (or when not even one batch of lotto() values fits).
// The values equal those of funz and of the variance loop.
template <class Stretto>
class Bernoulli {
 public:
  Bernoulli(const float* pop, int N, int n);
  size_t prossimi(float* medie, float* var, size_t room);
  size_t lotto() const { return static_cast<size_t>(L_); }

 private:
  void lotto(float* medie, float* var);  // one batch
  void avanza();                         // the shared positions to their next values

  const float* pop_;
  int N_, n_;
  double dn_;
  int coda_;       // positions that vary within a batch
  int pre_;        // positions shared by a batch
  int L_;          // samples per batch, N^coda_
  int64_t lotti_;  // batches still to give, N^pre_ at start
  bool primo_ = true;
  std::vector<int> r_;        // ranks of the shared positions
  std::vector<float> P_;      // their running sums, narrowed after each addition
  std::vector<int> cifre_;    // the ranks of the varying positions, per sample of a batch
  std::vector<float> somme_;  // running sums over the varying positions
  std::vector<double> T_;     // squared deviations of each population value from each mean
  // The deviations already formed for recent means, by the bits of the mean.
  static constexpr int kBitCache = 10;
  std::vector<double> cache_;
  std::vector<uint32_t> chiave_;
  std::vector<uint8_t> pieno_;
  bool usaCache_ = true;
  int64_t cercati_ = 0, mancati_ = 0;
};

// Samples without replacement in lexicographic order; the means equal those of funzB.
// Each call gives whole runs of the last position, at most `room` means (room >= N).
template <class Stretto>
class Blocco {
 public:
  Blocco(const float* pop, int N, int n);
  size_t prossimi(float* medie, size_t room);

 private:
  const float* pop_;
  int N_, n_;
  double dn_;
  bool finito_ = false;
  std::vector<int> r_;
  std::vector<float> P_;
};

// Counts distinct values with exact float equality in a flat open-addressing table, while
// their number stays small enough; gives up (returns false) beyond that.
class Conteggio {
 public:
  explicit Conteggio(size_t maxDistinti = size_t{1} << 18);
  bool aggiungi(const float* v, size_t len);
  bool valido() const { return valido_; }
  // The ascending table of the values counted.
  void righe(Tabella& rows) const;

 private:
  bool cresci();

  std::vector<uint64_t> slot_;  // frequency in the high half, canonical bits in the low half
  size_t usati_ = 0;
  size_t maxSlot_;
  bool valido_ = true;
  bool zero_ = false;    // a zero has been seen
  float zeroPrimo_ = 0;  // the first zero seen: its sign is the one the row shows
};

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
class Avanzamento {
 public:
  Avanzamento(Console& console, double totale) : console_(console), totale_(totale) {}
  void aggiungiLavoro(double quanto) { totale_ += quanto; }
  void fatto(double quanto);
  void fine() { console_.progressDone(); }

 private:
  Console& console_;
  double totale_;
  double fatto_ = 0;
  double mostrato_ = 0;
};

// The whole computation of choices 2 and 3 without any output: comb, the statistics and
// the tables. False when the count is above kLimite (nothing is changed then).
bool calcolaBernoulli(Console& console, Urna& urna);
bool calcolaBlocco(Console& console, Urna& urna);

// Writes the rows of a table under a heading: "\n\n\t" label row-number "= " value " F1= "
// frequency for each row, in chunks rather than row by row.
void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num);

}  // namespace campioni
