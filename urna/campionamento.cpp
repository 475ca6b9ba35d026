// Choices 2 and 3 of the sampling program: every sample with and without replacement, the
// statistics of their means and variances, then the frequency tables.
#include "urna/campionamento.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "common/text/entry.hpp"
#include "common/text/format.hpp"
#include "urna/enumeratori.hpp"
#include "urna/numero_campioni.hpp"
#include "urna/registro.hpp"
#include "urna/statistiche.hpp"
#include "urna/tabelle/conteggio.hpp"
#include "urna/tabelle/costruttore.hpp"
#include "urna/tabelle/elenco.hpp"
#include "urna/tabelle/frequenze.hpp"
#include "urna/tabelle/stampa.hpp"

namespace campioni {

namespace {

constexpr size_t kPezzo = 16384;  // values per chunk: small enough to stay in cache
// Samples up to which a table with many distinct values is built from the list of its
// values held whole: 16 MiB a table, 32 MiB with the sort's scratch.
constexpr size_t kElenco = size_t{1} << 22;
// Distinct values counted on the fly before the table is built from that list, or, beyond
// it, by key prefixes: a short list is soon sorted, while the prefixes take a pass more.
constexpr size_t kDistintiElenco = size_t{1} << 17;
constexpr size_t kDistinti = size_t{1} << 18;

// Progress over work whose total may grow; the fraction shown never goes back.
struct Avanzamento {
  Console* console;
  double totale;
  double fatto = 0;
  double mostrato = 0;
};

void avanza(Avanzamento& a, double quanto) {
  a.fatto += quanto;
  const double f = std::min(1.0, a.fatto / a.totale);
  if (f > a.mostrato) {
    a.mostrato = f;
    a.console->progress(f);
  }
}

// Up to 900 samples: the lists, step by step, with the variance loop when asked.
void riempiListe(Urna& u, bool conRipetizione) {
  u.medie.assign(u.comb, 0.0f);
  if (conRipetizione) u.var.assign(u.comb, 0.0f);
  size_t i = 0;
  perCampioni(u.pop.data(), u.m, u.n, conRipetizione, u.comb, u.vet, u.media,
              [&](const float*, float media, float varianza) {
                u.medie[i] = media;
                if (conRipetizione) u.var[i] = varianza;
                ++i;
              });
}

// A count on the fly, or, once it has given up, a builder: what the count held goes to the
// builder, and so does the rest of the chunk.
template <class Tavola>
void segui(Conteggio& conteggio, Tavola& tavola, const float* v, size_t k) {
  if (conteggio.valido) {
    const size_t prima = conteggio.visti;
    if (conta(conteggio, v, k)) return;
    prendi(tavola, conteggio);
    std::vector<uint64_t>().swap(conteggio.slot);
    const size_t presi = conteggio.visti - prima;
    v += presi;
    k -= presi;
  }
  prendi(tavola, v, k);
}

// A list held whole is complete after the first pass.
template <class Stretto>
void secondaEnumerazione(const Urna&, bool, Elenco&, Elenco&, bool, bool, std::vector<float>&,
                         std::vector<float>&, Avanzamento&) {}

// The builders' second pass, one enumeration for both tables. `m` and `v` are the chunks
// of means and variances.
template <class Stretto>
void secondaEnumerazione(const Urna& u, bool conRipetizione, Costruttore& perMedie,
                         Costruttore& perVarianze, bool conMedie, bool conVarianze,
                         std::vector<float>& m, std::vector<float>& v, Avanzamento& avanzamento) {
  if (!conMedie && !conVarianze) return;
  avanzamento.totale += static_cast<double>(u.comb);
  Enumerazione e = apriEnumerazione<Stretto>(u.pop.data(), u.m, u.n, conRipetizione);
  for (size_t k;
       (k = prossimi<Stretto>(e, m.data(), conVarianze ? v.data() : nullptr, m.size())) > 0;) {
    if (conMedie) distribuisci(perMedie, m.data(), k);
    if (conVarianze) distribuisci(perVarianze, v.data(), k);
    avanza(avanzamento, static_cast<double>(k));
  }
}

// The table of the count, or of the builder that took over from it.
template <class Tavola>
void chiudiTabella(Conteggio& conteggio, Tavola& tavola, Tabella& tabella) {
  if (conteggio.valido) {
    chiudi(conteggio, tabella);
  } else {
    chiudi(tavola, tabella);
  }
}

// More than 900 samples. A first pass counts the tables on the fly; a table with too many
// distinct values for that is built from the list of its values, held whole where the
// samples are few enough (`Tavola` is Elenco), or else in two passes by key prefixes
// (Costruttore), the first of them this one.
template <class Stretto, class Tavola>
void grande(Console& console, Urna& u, bool conRipetizione) {
  const size_t S = static_cast<size_t>(u.comb);
  Avanzamento avanzamento{&console, static_cast<double>(S)};
  Tabella().swap(u.matrix);
  if (conRipetizione) Tabella().swap(u.matrix2);
  const size_t distinti = std::is_same_v<Tavola, Elenco> ? kDistintiElenco : kDistinti;
  Conteggio medie = apriConteggio(distinti, S);
  Conteggio varianze = apriConteggio(distinti, S);
  Tavola perMedie, perVarianze;
  std::vector<float> m(kPezzo + 1024), v(conRipetizione ? kPezzo + 1024 : 0);
  {
    Enumerazione e = apriEnumerazione<Stretto>(u.pop.data(), u.m, u.n, conRipetizione);
    for (size_t k;
         (k = prossimi<Stretto>(e, m.data(), conRipetizione ? v.data() : nullptr, m.size())) > 0;) {
      segui(medie, perMedie, m.data(), k);
      if (conRipetizione) segui(varianze, perVarianze, v.data(), k);
      avanza(avanzamento, static_cast<double>(k));
    }
  }
  secondaEnumerazione<Stretto>(u, conRipetizione, perMedie, perVarianze, !medie.valido,
                               conRipetizione && !varianze.valido, m, v, avanzamento);
  chiudiTabella(medie, perMedie, u.matrix);
  if (conRipetizione) chiudiTabella(varianze, perVarianze, u.matrix2);
  console.progressDone();
}

template <class Stretto>
void grande(Console& console, Urna& u, bool conRipetizione) {
  if (static_cast<size_t>(u.comb) <= kElenco) {
    grande<Stretto, Elenco>(console, u, conRipetizione);
  } else {
    grande<Stretto, Costruttore>(console, u, conRipetizione);
  }
}

}  // namespace

bool calcola(Console& console, Urna& u, bool conRipetizione) {
  const int64_t count = conRipetizione ? contaBernoulli(u.m, u.n) : contaBlocco(u.m, u.n);
  if (count > kLimite) return false;
  u.comb = static_cast<int32_t>(count);
  if (count <= kPiccolo) {
    riempiListe(u, conRipetizione);
    u.MdM = mediaStretta(u.medie.data(), u.comb);
    u.VdM = scartoStretto(u.medie.data(), u.comb, u.MdM);
    int32_t num = 0;  // MF's row count, each table's size
    if (conRipetizione) {
      u.MdS = mediaStretta(u.var.data(), u.comb);
      MF(u.comb, u.matrix2, u.var.data(), num);
      ordinaMat(u.matrix2, num);
    }
    MF(u.comb, u.matrix, u.medie.data(), num);
    ordinaMat(u.matrix, num);
    return true;
  }
  u.medie.clear();
  u.var.clear();
  if (popolazioneContenuta(u.pop.data(), u.m)) {
    grande<Diretto>(console, u, conRipetizione);
  } else {
    grande<Controllato>(console, u, conRipetizione);
  }
  u.MdM = mediaPesata(u.matrix, u.num(), u.comb);
  u.VdM = scartoPesato(u.matrix, u.num(), u.comb, u.MdM);
  if (conRipetizione) u.MdS = mediaPesata(u.matrix2, u.num2(), u.comb);
  return true;
}

namespace {

void scriviBlocco(Console& console, const Urna& u, bool conVarianze) {
  std::string text = testoPopolazione(u);
  text += "\n\nLa media delle Medie è " + formatFloat(u.MdM);
  text += "\nLa varianza delle Medie è " + formatFloat(u.VdM);
  if (conVarianze) text += "\nLa media delle Varianze è " + formatFloat(u.MdS);
  console.write(text);
}

// The computation and the result block; false (after the message and its key wait) when
// there are too many samples.
bool calcolaEScrivi(Console& console, Urna& urna, bool conRipetizione) {
  if (!calcola(console, urna, conRipetizione)) {
    console.write("\n\n\tTROPPI CAMPIONI (PIU' DI 16777216) !!!");
    waitKey(console);
    return false;
  }
  scriviBlocco(console, urna, conRipetizione);
  stampaTabella(console, "\n\n\tTabella medie", "Xm", urna.matrix, urna.num());
  return true;
}

}  // namespace

}  // namespace campioni

void bernoulli(Console& console, Urna& urna, ResultsSink* results) {
  if (!campioni::calcolaEScrivi(console, urna, true)) return;
  console.write("\n\nPremi un pulsante per visualizzare le varianze con le relative frequenze\n");
  waitKey(console);
  campioni::stampaTabella(console, "\n\n\tTabella variaze", "Var", urna.matrix2, urna.num2());
  if (results != nullptr) campioni::registraCampionamento(*results, urna, true);
  // Only the means table is wanted from here on (by the graph): the next choice starts with
  // the variances' storage given back.
  Tabella().swap(urna.matrix2);
  urna.ins = 2;
  waitKey(console);
  waitKey(console);
}

void blocco(Console& console, Urna& urna, ResultsSink* results) {
  if (!campioni::calcolaEScrivi(console, urna, false)) return;
  if (results != nullptr) campioni::registraCampionamento(*results, urna, false);
  waitKey(console);
  urna.ins = 2;
  waitKey(console);
}
