// Choices 2 and 3 of the sampling program: every sample with and without replacement, the
// statistics of their means and variances, then the frequency tables.
#include <algorithm>
#include <cmath>

#include "campioni.hpp"
#include "entry.hpp"
#include "format.hpp"
#include "urna.hpp"

namespace {

// The mean of a sample: its values summed left to right, the sum narrowed after every
// addition, then divided by n.
float mediaCampione(const float* vet, int16_t n) {
  float media = 0;
  for (int16_t j = 0; j < n; ++j) media = narrow(double{vet[j]} + double{media});
  return narrow(double{media} / n);
}

}  // namespace

float assegnaVal(const float* vet, int16_t pos, const float* pop, int16_t N) {
  for (int16_t i = 0; i < N - 1; ++i) {
    if (vet[pos] == pop[i]) return pop[i + 1];
  }
  return vet[pos];  // the largest value has no successor; funz never asks for it
}

void funz(float* vet, const float* pop, int16_t n, float& media, int16_t N) {
  int16_t i = 0;
  int16_t avanti = 0;
  do {
    avanti = 0;
    const int p = n - 1 - i;
    if (vet[p] != pop[N - 1]) {
      vet[p] = assegnaVal(vet, static_cast<int16_t>(p), pop, N);
    } else {
      vet[p] = pop[0];
      avanti = 1;
      ++i;
    }
  } while (avanti == 1 && i < n);
  media = mediaCampione(vet, n);
}

void assegnaValB(float* vet, int16_t pos, const float* pop, int16_t N, int16_t fine) {
  int posP = 0;
  for (int16_t i = 0; i < N - 1; ++i) {
    if (vet[pos] == pop[i]) {
      vet[pos] = pop[i + 1];
      posP = i + 2;
      break;
    }
  }
  if (posP == 0) return;  // no successor: funzB never asks for it
  for (int j = 1; j <= fine && posP + j - 1 < N; ++j) vet[pos + j] = pop[posP + j - 1];
}

void funzB(float* vet, const float* pop, int16_t n, float& media, int16_t N) {
  int16_t i = 0;
  int16_t avanti = 0;
  do {
    avanti = 0;
    const int p = n - 1 - i;
    if (vet[p] != pop[N - 1 - i]) {
      assegnaValB(vet, static_cast<int16_t>(p), pop, N, i);
    } else {
      ++i;
      avanti = 1;
    }
  } while (avanti == 1 && i < n);
  media = mediaCampione(vet, n);
}

namespace campioni {

int64_t contaBernoulli(int N, int n) {
  int64_t count = 1;
  for (int i = 0; i < n; ++i) {
    count *= N;  // at most kLimite * 500 before the check
    if (count > kLimite) return kLimite + 1;
  }
  return count;
}

int64_t contaBlocco(int N, int n) {
  const int k = std::min(n, N - n);
  // C(N, j) grows with j up to N / 2, so once a partial count passes the limit the
  // whole one does too; each step is an exact division.
  int64_t count = 1;
  for (int j = 0; j < k; ++j) {
    count = count * (N - j) / (j + 1);
    if (count > kLimite) return kLimite + 1;
  }
  return count;
}

bool popolazioneContenuta(const float* pop, int N) {
  for (int i = 0; i < N; ++i) {
    if (!(std::fabs(pop[i]) <= 1e15f)) return false;
  }
  return true;
}

template <class Stretto>
Combinazione apriCombinazione(const float* pop, int N, int n) {
  Combinazione c;
  c.pop = pop;
  c.N = N;
  c.n = n;
  c.dn = n;
  c.r.resize(n - 1);
  c.P.resize(n - 1);
  const Stretto stretto;
  for (int j = 0; j < n - 1; ++j) {
    c.r[j] = j;
    c.P[j] = stretto(double{pop[j]} + double{j > 0 ? c.P[j - 1] : 0.0f});
  }
  return c;
}

template <class Stretto>
size_t prossimiBlocco(Combinazione& c, float* medie, size_t room) {
  const Stretto stretto;
  const int q = c.n - 1;
  const int N = c.N;
  size_t done = 0;
  while (!c.finito) {
    // The last position runs over every value after the others.
    if (room - done < static_cast<size_t>(N - 1 - c.r[q - 1])) break;
    const double base = c.P[q - 1];
    for (int i = c.r[q - 1] + 1; i < N; ++i) {
      medie[done++] = stretto(double{stretto(double{c.pop[i]} + base)} / c.dn);
    }
    int p = q - 1;
    while (p >= 0 && c.r[p] == N - c.n + p) --p;
    if (p < 0) {
      c.finito = true;
      break;
    }
    ++c.r[p];
    for (int j = p + 1; j < q; ++j) c.r[j] = c.r[j - 1] + 1;
    for (int j = p; j < q; ++j) {
      c.P[j] = stretto(double{c.pop[c.r[j]]} + double{j > 0 ? c.P[j - 1] : 0.0f});
    }
  }
  return done;
}

template Combinazione apriCombinazione<Diretto>(const float*, int, int);
template Combinazione apriCombinazione<Controllato>(const float*, int, int);
template size_t prossimiBlocco<Diretto>(Combinazione&, float*, size_t);
template size_t prossimiBlocco<Controllato>(Combinazione&, float*, size_t);

void avanza(Avanzamento& a, double quanto) {
  a.fatto += quanto;
  const double f = std::min(1.0, a.fatto / a.totale);
  if (f > a.mostrato) {
    a.mostrato = f;
    a.console->progress(f);
  }
}

namespace {

constexpr size_t kPezzo = 16384;  // values per chunk: small enough to stay in cache
// Distinct values counted on the fly before a table is built from a sorted list instead.
constexpr size_t kDistinti = size_t{1} << 18;

// Up to 900 samples: the lists, step by step.
void elencoBernoulli(Urna& u) {
  const auto comb = u.comb;
  const int16_t n = u.n;
  const int16_t N = u.m;
  u.vet.assign(n, u.pop[0]);
  u.media = u.pop[0];
  u.medie.assign(comb, 0.0f);
  u.var.assign(comb, 0.0f);
  for (int32_t i = 0; i < comb; ++i) {
    if (i > 0) funz(u.vet.data(), u.pop.data(), n, u.media, N);
    u.medie[i] = u.media;
    u.var[i] = 0;
    for (int16_t s = 0; s < n; ++s) {
      u.var[i] = narrow(std::pow(double{u.vet[s]} - double{u.media}, 2.0) / n + double{u.var[i]});
    }
  }
}

void elencoBlocco(Urna& u) {
  const auto comb = u.comb;
  const int16_t n = u.n;
  const int16_t N = u.m;
  u.vet.assign(u.pop.begin(), u.pop.begin() + n);
  u.media = mediaCampione(u.vet.data(), n);
  u.medie.assign(comb, 0.0f);
  for (int32_t i = 0; i < comb; ++i) {
    if (i > 0) funzB(u.vet.data(), u.pop.data(), n, u.media, N);
    u.medie[i] = u.media;
  }
}

// The statistics over the lists, each running sum narrowed after every addition.
void statisticheElenco(Urna& u, bool conVarianze) {
  u.MdM = 0;
  u.VdM = 0;
  if (conVarianze) u.MdS = 0;
  for (int32_t k = 0; k < u.comb; ++k) {
    u.MdM = narrow(double{u.medie[k]} + double{u.MdM});
    if (conVarianze) u.MdS = narrow(double{u.var[k]} + double{u.MdS});
  }
  if (conVarianze) u.MdS = narrow(double{u.MdS} / u.comb);
  u.MdM = narrow(double{u.MdM} / u.comb);
  for (int32_t k = 0; k < u.comb; ++k) {
    u.VdM = narrow(double{u.VdM} + std::pow(double{u.medie[k]} - double{u.MdM}, 2.0));
  }
  u.VdM = narrow(double{u.VdM} / u.comb);
}

void libera(Tabella& rows) {
  Tabella().swap(rows);
}

// The last sample of an enumeration, left in vet as funz or funzB would leave it.
void ultimoCampione(Urna& u, bool bernoulli) {
  u.vet.assign(u.n, 0.0f);
  for (int16_t j = 0; j < u.n; ++j) {
    u.vet[j] = bernoulli ? u.pop[u.m - 1] : u.pop[u.m - u.n + j];
  }
}

// A table whose on-the-fly count ran out of room is rebuilt from the full list of its S
// values, which `riempi` writes into the table's own storage while reporting progress.
template <class Riempi>
void completa(Conteggio& conteggio, Tabella& tabella, size_t S, Avanzamento& avanzamento,
              Riempi riempi) {
  if (conteggio.valido) {
    righe(conteggio, tabella);
    return;
  }
  avanzamento.totale += 2.0 * static_cast<double>(S);
  riempi(apriLista(tabella, S));
  chiudiLista(tabella, S);
  avanza(avanzamento, static_cast<double>(S));
}

// More than 900 samples, with replacement. A first pass counts both tables on the fly;
// a table with too many distinct values for that is rebuilt from a full list instead.
template <class Stretto>
void grandeBernoulli(Console& console, Urna& u) {
  const size_t S = static_cast<size_t>(u.comb);
  Avanzamento avanzamento{&console, static_cast<double>(S)};
  libera(u.matrix);
  libera(u.matrix2);
  Conteggio medie = apriConteggio(kDistinti);
  Conteggio varianze = apriConteggio(kDistinti);
  {
    std::vector<float> m(kPezzo + 1024), v(kPezzo + 1024);
    Odometro o = apriOdometro<Stretto>(u.pop.data(), u.m, u.n);
    for (size_t k; (k = prossimiBernoulli<Stretto>(o, m.data(), v.data(), m.size())) > 0;) {
      if (medie.valido) conta(medie, m.data(), k);
      if (varianze.valido) conta(varianze, v.data(), k);
      if (!medie.valido && !varianze.valido) break;
      avanza(avanzamento, static_cast<double>(k));
    }
  }
  completa(medie, u.matrix, S, avanzamento, [&](float* lista) {
    Odometro o = apriOdometro<Stretto>(u.pop.data(), u.m, u.n);
    for (size_t at = 0, k;
         (k = prossimiBernoulli<Stretto>(o, lista + at, nullptr, std::min(S - at, kPezzo))) > 0;
         at += k) {
      avanza(avanzamento, static_cast<double>(k));
    }
  });
  completa(varianze, u.matrix2, S, avanzamento, [&](float* lista) {
    Odometro o = apriOdometro<Stretto>(u.pop.data(), u.m, u.n);
    std::vector<float> m(std::min(S, kPezzo));
    for (size_t at = 0, k;
         (k = prossimiBernoulli<Stretto>(o, m.data(), lista + at, std::min(m.size(), S - at))) > 0;
         at += k) {
      avanza(avanzamento, static_cast<double>(k));
    }
  });
  console.progressDone();
}

template <class Stretto>
void grandeBlocco(Console& console, Urna& u) {
  const size_t S = static_cast<size_t>(u.comb);
  Avanzamento avanzamento{&console, static_cast<double>(S)};
  libera(u.matrix);
  Conteggio medie = apriConteggio(kDistinti);
  {
    std::vector<float> m(kPezzo + 512);
    Combinazione c = apriCombinazione<Stretto>(u.pop.data(), u.m, u.n);
    for (size_t k; (k = prossimiBlocco<Stretto>(c, m.data(), m.size())) > 0;) {
      if (!conta(medie, m.data(), k)) break;
      avanza(avanzamento, static_cast<double>(k));
    }
  }
  completa(medie, u.matrix, S, avanzamento, [&](float* lista) {
    Combinazione c = apriCombinazione<Stretto>(u.pop.data(), u.m, u.n);
    for (size_t at = 0, k;
         (k = prossimiBlocco<Stretto>(c, lista + at, std::min(S - at, kPezzo))) > 0; at += k) {
      avanza(avanzamento, static_cast<double>(k));
    }
  });
  console.progressDone();
}

void scriviBlocco(Console& console, const Urna& u, bool conVarianze) {
  std::string text = "\n\nLa tua popolazione è formata da ---> { ";
  for (int16_t i = 0; i < u.m; ++i) {
    text += formatFloat(u.pop[i]);
    text += i == u.m - 1 ? " }" : " ; ";
  }
  text += "\n\nLa media è " + formatFloat(u.uM);
  text += "\nLa varianza è " + formatFloat(u.vM);
  text += "\n\nLa media delle Medie è " + formatFloat(u.MdM);
  text += "\nLa varianza delle Medie è " + formatFloat(u.VdM);
  if (conVarianze) text += "\nLa media delle Varianze è " + formatFloat(u.MdS);
  console.write(text);
}

void troppi(Console& console) {
  console.write("\n\n\tTROPPI CAMPIONI (PIU' DI 16777216) !!!");
  waitKey(console);
}

}  // namespace

bool calcolaBernoulli(Console& console, Urna& u) {
  const int64_t count = contaBernoulli(u.m, u.n);
  if (count > kLimite) return false;
  u.comb = static_cast<int32_t>(count);
  if (count <= kPiccolo) {
    elencoBernoulli(u);
    statisticheElenco(u, true);
    MF(u.comb, u.matrix2, u.var.data(), u.num2);
    ordinaMat(u.matrix2, u.num2);
    MF(u.comb, u.matrix, u.medie.data(), u.num);
    ordinaMat(u.matrix, u.num);
    return true;
  }
  u.medie.clear();
  u.var.clear();
  if (popolazioneContenuta(u.pop.data(), u.m)) {
    grandeBernoulli<Diretto>(console, u);
  } else {
    grandeBernoulli<Controllato>(console, u);
  }
  u.num = static_cast<int32_t>(u.matrix.size());
  u.num2 = static_cast<int32_t>(u.matrix2.size());
  ultimoCampione(u, true);
  u.media = mediaCampione(u.vet.data(), u.n);
  u.MdM = mediaPesata(u.matrix, u.num, u.comb);
  u.VdM = scartoPesato(u.matrix, u.num, u.comb, u.MdM);
  u.MdS = mediaPesata(u.matrix2, u.num2, u.comb);
  return true;
}

bool calcolaBlocco(Console& console, Urna& u) {
  const int64_t count = contaBlocco(u.m, u.n);
  if (count > kLimite) return false;
  u.comb = static_cast<int32_t>(count);
  if (count <= kPiccolo) {
    elencoBlocco(u);
    statisticheElenco(u, false);
    MF(u.comb, u.matrix, u.medie.data(), u.num);
    ordinaMat(u.matrix, u.num);
    return true;
  }
  u.medie.clear();
  if (popolazioneContenuta(u.pop.data(), u.m)) {
    grandeBlocco<Diretto>(console, u);
  } else {
    grandeBlocco<Controllato>(console, u);
  }
  u.num = static_cast<int32_t>(u.matrix.size());
  ultimoCampione(u, false);
  u.media = mediaCampione(u.vet.data(), u.n);
  u.MdM = mediaPesata(u.matrix, u.num, u.comb);
  u.VdM = scartoPesato(u.matrix, u.num, u.comb, u.MdM);
  return true;
}

}  // namespace campioni

void bernoulli(Console& console, Urna& urna) {
  if (!campioni::calcolaBernoulli(console, urna)) {
    campioni::troppi(console);
    return;
  }
  campioni::scriviBlocco(console, urna, true);
  campioni::stampaTabella(console, "\n\n\tTabella medie", "Xm", urna.matrix, urna.num);
  console.write("\n\nPremi un pulsante per visualizzare le varianze con le relative frequenze\n");
  waitKey(console);
  campioni::stampaTabella(console, "\n\n\tTabella variaze", "Var", urna.matrix2, urna.num2);
  urna.ins = 2;
  waitKey(console);
  waitKey(console);
}

void blocco(Console& console, Urna& urna) {
  if (!campioni::calcolaBlocco(console, urna)) {
    campioni::troppi(console);
    return;
  }
  campioni::scriviBlocco(console, urna, false);
  campioni::stampaTabella(console, "\n\n\tTabella medie", "Xm", urna.matrix, urna.num);
  waitKey(console);
  urna.ins = 2;
  waitKey(console);
}
