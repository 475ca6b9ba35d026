// The record's files: the population, the statistics against the theory computed in double
// from the population, the frequency tables and the samples of the step-by-step enumerator.
#include "urna/registro.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/results/csv.hpp"
#include "common/text/format.hpp"
#include "urna/campionamento.hpp"

namespace campioni {

namespace {

std::string_view suffisso(bool conRipetizione) {
  return conRipetizione ? "con-ripetizione" : "senza-ripetizione";
}

// For example "medie" with repetition gives "medie-con-ripetizione.csv". The names built here must
// match those in kTuttiIFile, or a file would outlive its population.
std::string nome(std::string_view cosa, bool conRipetizione) {
  return std::string(cosa) + "-" + std::string(suffisso(conRipetizione)) + ".csv";
}

// The population's mean and variance (divisor N) in double, two passes.
struct Teoria {
  double mu = 0;
  double sigma2 = 0;
};

// The second pass needs the finished mean, and sigma2 holds the sum of squares until the last
// division. For 1, 2, 3, 4 the mean is 2.5 and the variance 5 / 4 = 1.25. The population must not
// be empty, as both divisions are by m.
Teoria teoria(const Urna& u) {
  Teoria t;
  for (int16_t i = 0; i < u.m; ++i) t.mu += double{u.pop[i]};
  t.mu /= u.m;
  for (int16_t i = 0; i < u.m; ++i) {
    const double d = double{u.pop[i]} - t.mu;
    t.sigma2 += d * d;
  }
  t.sigma2 /= u.m;
  return t;
}

// A row of a statistics file: the program's float, the theory's double and their difference.
void riga(CsvFile& file, std::string_view grandezza, float programma, double teoria) {
  // The difference is taken between the numbers themselves, the float widened to double, not
  // between their written texts.
  file.row(
      {grandezza, csvFloat(programma), csvDouble(teoria), csvDouble(double{programma} - teoria)});
}
// A count, the program's and the theory's.
void riga(CsvFile& file, std::string_view grandezza, int64_t programma, double teoria) {
  // Callers widen their counts to int64_t explicitly: an int16_t converts equally well to float
  // and to int64_t, so the call would be ambiguous.
  file.row({grandezza, formatInt(programma), csvDouble(teoria),
            csvDouble(static_cast<double>(programma) - teoria)});
}

void intestazione(CsvFile& file) {
  file.row({"grandezza", "programma", "teoria", "differenza"});
}

// The files that depend on a sampling run, discarded when a new population is recorded. The two
// population files are absent because they are written again at that moment. A new file for a
// sampling run belongs in this list too.
constexpr std::string_view kTuttiIFile[] = {
    "statistiche-con-ripetizione.csv", "statistiche-senza-ripetizione.csv",
    "medie-con-ripetizione.csv",       "varianze-con-ripetizione.csv",
    "medie-senza-ripetizione.csv",     "campioni-con-ripetizione.csv",
    "campioni-senza-ripetizione.csv",
};

// The number of samples as the theory gives it: N^n, or N choose n.
double campioniTeorici(int16_t N, int16_t n, bool conRipetizione) {
  double c = 1;
  // Multiplying before dividing keeps each partial result a whole number, since after step k it is
  // N choose k + 1. For N = 5 and n = 3 it goes 5, 5 * 4 / 2 = 10, 10 * 3 / 3 = 10.
  for (int16_t k = 0; k < n; ++k) c = conRipetizione ? c * N : c * (N - k) / (k + 1);
  return c;
}

void statistiche(ResultsSink& results, const Urna& u, bool conRipetizione, int32_t elencati) {
  const Teoria t = teoria(u);
  // Held as doubles so that the quotients below are not integer divisions.
  const double N = u.m;
  const double n = u.n;
  CsvFile file(results, nome("statistiche", conRipetizione));
  intestazione(file);
  riga(file, "N", int64_t{u.m}, N);
  riga(file, "n", int64_t{u.n}, n);
  riga(file, "numero di campioni", int64_t{u.comb}, campioniTeorici(u.m, u.n, conRipetizione));
  riga(file, "media della popolazione", u.uM, t.mu);
  riga(file, "varianza della popolazione", u.vM, t.sigma2);
  riga(file, "media delle medie", u.MdM, t.mu);
  // Without repetition the draws are not independent, and the factor (N - n) / (N - 1) reduces the
  // variance: for N = 5 and n = 3 it is 2 / 4, half the value with repetition. N must be above 1.
  const double varianzaMedie = conRipetizione ? t.sigma2 / n : t.sigma2 / n * ((N - n) / (N - 1));
  riga(file, "varianza delle medie", u.VdM, varianzaMedie);
  // A sample's variance with divisor n falls short of the population's on average by the factor (n
  // - 1) / n, two thirds for n = 3.
  if (conRipetizione) riga(file, "media delle varianze", u.MdS, t.sigma2 * (n - 1) / n);
  file.row({"campioni elencati", formatInt(elencati), "", ""});
}

// The relative frequencies' texts, each made once: the rows of a large table share few
// frequencies.
class Relative {
 public:
  explicit Relative(int32_t comb) : comb_(static_cast<uint64_t>(comb)) {}
  // The view returned points into texts_ or scratch_, and a later call may move or overwrite
  // either, so it must be used before the next call.
  std::string_view of(uint64_t f) {
    // Frequencies from kKept up are made afresh each time, which keeps a single huge frequency
    // from stretching texts_ to its size.
    if (f >= kKept) return make(f, scratch_);
    if (f >= texts_.size()) texts_.resize(f + 1);
    // An empty text marks a frequency not yet made.
    if (texts_[f].empty()) texts_[f] = make(f, scratch_);
    return texts_[f];
  }

 private:
  static constexpr uint64_t kKept = 4096;
  // The writer returns the end of what it wrote, so the length is that pointer less the start. The
  // view refers to the caller's buffer.
  std::string_view make(uint64_t f, char* into) const {
    return std::string_view(into, static_cast<size_t>(writeCsvRatio(into, f, comb_) - into));
  }
  uint64_t comb_;
  std::vector<std::string> texts_;
  char scratch_[kDoubleText];
};

// value, frequency, relative frequency, cumulative frequency: a row of the table as the
// dialogue prints it, a row of the file.
void tabella(ResultsSink& results, std::string_view nomeFile, const Tabella& rows, int32_t num,
             int32_t comb) {
  CsvFile file(results, nomeFile);
  file.row({"valore", "frequenza", "frequenza relativa", "frequenza cumulata"});
  Relative relativa(comb);
  uint64_t cumulata = 0;
  char valore[kFloatText], frequenza[24], somma[24];
  for (int32_t i = 0; i < num; ++i) {
    // The table stores its frequencies as floats; the cast brings them back to whole numbers for
    // an exact running total, so 1, 2, 1 accumulates as 1, 3, 4.
    const auto f = static_cast<uint64_t>(rows[i][1]);
    cumulata += f;
    const char* const v = writeCsvFloat(valore, rows[i][0]);
    const char* const fr = writeWhole(frequenza, f);
    const char* const c = writeWhole(somma, cumulata);
    file.row({std::string_view(valore, static_cast<size_t>(v - valore)),
              std::string_view(frequenza, static_cast<size_t>(fr - frequenza)), relativa.of(f),
              std::string_view(somma, static_cast<size_t>(c - somma))});
  }
}

void campioniElencati(ResultsSink& results, const Urna& u, bool conRipetizione, int32_t elencati) {
  CsvFile file(results, nome("campioni", conRipetizione));
  std::vector<std::string> testi;
  // Cells gather in testi until scrivi writes them as one row and empties it, so header and
  // samples share the same buffer. The cells of a sample must be added in the header's order.
  const auto aggiungi = [&](std::string text) { testi.push_back(std::move(text)); };
  aggiungi("campione");
  for (int16_t j = 1; j <= u.n; ++j) aggiungi("x" + formatInt(j));
  aggiungi("media");
  if (conRipetizione) aggiungi("varianza");
  const auto scrivi = [&] {
    file.row(testi);
    testi.clear();
  };
  scrivi();
  std::vector<float> vet;
  float media = 0;
  int64_t numero = 0;
  perCampioni(u.pop.data(), u.m, u.n, conRipetizione, elencati, vet, media,
              [&](const float* v, float m, float varianza) {
                aggiungi(formatInt(++numero));
                for (int16_t j = 0; j < u.n; ++j) aggiungi(csvFloat(v[j]));
                aggiungi(csvFloat(m));
                // Present under the same condition as its heading, so the rows keep the header's
                // width.
                if (conRipetizione) aggiungi(csvFloat(varianza));
                scrivi();
              });
}

}  // namespace

void registraPopolazione(ResultsSink& results, const Urna& u) {
  // Done before anything is written, so results of the earlier population cannot stand beside the
  // new one.
  for (const std::string_view file : kTuttiIFile) results.discard(file);
  {
    // The block ends the life of this CsvFile before the next is opened, and both are gone by the
    // time choiceDone is called.
    CsvFile file(results, "popolazione.csv");
    file.row({"posizione", "valore"});
    for (int16_t i = 0; i < u.m; ++i) file.row({formatInt(i + 1), csvFloat(u.pop[i])});
  }
  {
    const Teoria t = teoria(u);
    CsvFile file(results, "statistiche-popolazione.csv");
    intestazione(file);
    riga(file, "N", int64_t{u.m}, u.m);
    riga(file, "n", int64_t{u.n}, u.n);
    riga(file, "media della popolazione", u.uM, t.mu);
    riga(file, "varianza della popolazione", u.vM, t.sigma2);
  }
  results.choiceDone();
}

void registraCampionamento(ResultsSink& results, const Urna& u, bool conRipetizione) {
  // With 10000 samples all are listed, with 10001 only 1000. The same number goes into the
  // statistics file, which thus tells how many rows the samples file was asked for.
  const int32_t elencati = u.comb <= kCampioniElencati ? u.comb : kCampioniInParte;
  statistiche(results, u, conRipetizione, elencati);
  tabella(results, nome("medie", conRipetizione), u.matrix, u.num(), u.comb);
  if (conRipetizione) tabella(results, "varianze-con-ripetizione.csv", u.matrix2, u.num2(), u.comb);
  campioniElencati(results, u, conRipetizione, elencati);
  results.choiceDone();
}

}  // namespace campioni
