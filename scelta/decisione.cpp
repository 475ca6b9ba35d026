// The decision table in full, from the payoffs, probabilities, expected values and deviations
// the program stored: every criterion is a scan of one value per alternative, the two
// families of lines (Hurwicz's and the sensitivity to the first event's probability) are
// judged between their crossings, and the risk criterion is the program's own over levels.
#include "scelta/decisione.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/text/float_parts.hpp"

namespace {

Problema opposto(Problema problema) {
  return problema == Problema::massimo ? Problema::minimo : Problema::massimo;
}

// One line of a family, t * u + (1 - t) * v: its values at 1 and at 0, and its slope.
struct Retta {
  double u, v, pendenza;
};

// Where two lines of different slopes cross; the same double whichever is named first.
double incrocio(const Retta& r, const Retta& s) {
  return (s.v - r.v) / (r.pendenza - s.pendenza);
}

// A place on [0, 1]: a point, or the open stretch just after it.
struct Posto {
  double t;
  bool dopo;
};

// How r compares with s at the place, for a maximum: 1 above, 0 equal, -1 below. Lines of
// one slope keep their order; others change it only at their crossing, which is one of the
// points the stretches are cut at, so every stretch sees one order.
int confronta(const Retta& r, const Retta& s, const Posto& posto) {
  if (r.pendenza == s.pendenza) return r.v > s.v ? 1 : (r.v < s.v ? -1 : 0);
  const double c = incrocio(r, s);
  if (!posto.dopo && posto.t == c) return 0;
  const bool oltre = posto.dopo ? posto.t >= c : posto.t > c;
  const bool sale = r.pendenza > s.pendenza;
  return oltre == sale ? 1 : -1;
}

int16_t vincitore(const std::vector<Retta>& rette, const Posto& posto) {
  int16_t salva = 0;
  for (size_t i = 1; i < rette.size(); ++i) {
    if (meglio(confronta(rette[i], rette[salva], posto), 0, Problema::massimo)) {
      salva = static_cast<int16_t>(i);
    }
  }
  return salva;
}

// The line's value at t, exact at both ends.
double valoreIn(const Retta& r, double t) {
  return t * r.u + (1 - t) * r.v;
}

// Whether the program's second criterion admits the alternative at the level.
bool ammessa(float media, float scarto, float n) {
  const std::array<float, 1> medie{media}, scarti{scarto};
  return secondoCriterio(medie.data(), scarti.data(), 1, n, Problema::massimo) == 0;
}

// 0, 1 and every point strictly between them where two lines cross, in order, each once.
std::vector<double> puntiDiIncrocio(const std::vector<Retta>& rette) {
  std::vector<double> punti{0.0, 1.0};
  for (size_t i = 0; i < rette.size(); ++i) {
    for (size_t j = i + 1; j < rette.size(); ++j) {
      if (rette[i].pendenza == rette[j].pendenza) continue;
      const double c = incrocio(rette[i], rette[j]);
      if (c > 0 && c < 1) punti.push_back(c);
    }
  }
  std::sort(punti.begin(), punti.end());
  punti.erase(std::unique(punti.begin(), punti.end()), punti.end());
  return punti;
}

}  // namespace

Verdetto migliore(const std::vector<double>& valori, Problema problema) {
  Verdetto verdetto;
  if (valori.empty() ||
      std::any_of(valori.begin(), valori.end(), [](double x) { return std::isnan(x); })) {
    return verdetto;
  }
  int16_t salva = 0;
  for (size_t i = 1; i < valori.size(); ++i) {
    if (meglio(valori[i], valori[salva], problema)) salva = static_cast<int16_t>(i);
  }
  const double best = valori[salva];
  if (std::isinf(best) && std::count(valori.begin(), valori.end(), best) > 1) return verdetto;
  verdetto.definito = true;
  verdetto.alternativa = salva;
  verdetto.valore = best;
  return verdetto;
}

std::optional<std::vector<Intervallo>> vincitoriRette(const std::vector<double>& u,
                                                      const std::vector<double>& v,
                                                      Problema problema) {
  // A minimum is the maximum of the lines turned upside down.
  const double verso = problema == Problema::massimo ? 1.0 : -1.0;
  std::vector<Retta> rette;
  for (size_t i = 0; i < u.size(); ++i) {
    if (!std::isfinite(u[i]) || !std::isfinite(v[i])) return std::nullopt;
    const double su = verso * u[i], sv = verso * v[i];
    rette.push_back({su, sv, su - sv});
  }
  if (rette.empty()) return std::nullopt;

  const std::vector<double> punti = puntiDiIncrocio(rette);

  // The pieces in order: the point 0, the stretch after it, the next point, ..., the point 1;
  // then runs of one winner joined into intervals.
  std::vector<Intervallo> intervalli;
  for (size_t k = 0; k < punti.size(); ++k) {
    for (const bool dopo : {false, true}) {
      if (dopo && k + 1 == punti.size()) break;
      const int16_t w = vincitore(rette, {punti[k], dopo});
      const double da = punti[k], a = dopo ? punti[k + 1] : punti[k];
      if (!intervalli.empty() && intervalli.back().alternativa == w) {
        intervalli.back().a = a;
        intervalli.back().aIncluso = !dopo;
        continue;
      }
      Intervallo pezzo;
      pezzo.da = da;
      pezzo.a = a;
      pezzo.daIncluso = !dopo;
      pezzo.aIncluso = !dopo;
      pezzo.alternativa = w;
      intervalli.push_back(pezzo);
    }
  }
  for (Intervallo& pezzo : intervalli) {
    const Retta& r = rette[pezzo.alternativa];
    pezzo.valoreDa = verso * valoreIn(r, pezzo.da);
    pezzo.valoreA = verso * valoreIn(r, pezzo.a);
  }
  return intervalli;
}

// Admission falls as the level grows (the level divides the expected value, each quotient
// correctly rounded), so the largest admitted level is found by halving the range of the
// positive floats, which their bit patterns order.
float sogliaRischio(float media, float scarto) {
  const float massimo = std::numeric_limits<float>::max();
  const float minimo = std::numeric_limits<float>::denorm_min();
  if (ammessa(media, scarto, massimo)) return std::numeric_limits<float>::infinity();
  if (!ammessa(media, scarto, minimo)) return 0;
  uint32_t dentro = bitsOf(minimo), fuori = bitsOf(massimo);
  while (fuori - dentro > 1) {
    const uint32_t mezzo = dentro + (fuori - dentro) / 2;
    (ammessa(media, scarto, floatOf(mezzo)) ? dentro : fuori) = mezzo;
  }
  return floatOf(dentro);
}

// Between two consecutive thresholds the set of admitted alternatives stays the same, so the
// program's criterion, asked at the upper threshold, answers for the whole stretch.
std::vector<Intervallo> intervalliRischio(const Scelta& scelta, Problema problema) {
  std::vector<float> soglie;
  for (int16_t i = 0; i < scelta.numAlt; ++i) {
    const float s = sogliaRischio(scelta.medie[i], scelta.scarti[i]);
    if (s > 0 && std::isfinite(s)) soglie.push_back(s);
  }
  std::sort(soglie.begin(), soglie.end());
  soglie.erase(std::unique(soglie.begin(), soglie.end()), soglie.end());
  const float infinito = std::numeric_limits<float>::infinity();
  std::vector<Intervallo> intervalli;
  float da = 0;
  for (size_t k = 0; k <= soglie.size(); ++k) {
    const float a = k < soglie.size() ? soglie[k] : infinito;
    const float chiesto = k < soglie.size() ? a : (da > 0 ? std::nextafter(da, infinito) : 1.0f);
    const int16_t w = secondoCriterio(scelta.medie.data(), scelta.scarti.data(), scelta.numAlt,
                                      chiesto, problema);
    if (!intervalli.empty() && intervalli.back().alternativa == w) {
      intervalli.back().a = a;
    } else {
      Intervallo pezzo;
      pezzo.da = da;
      pezzo.a = a;
      pezzo.daIncluso = false;
      pezzo.alternativa = w;
      intervalli.push_back(pezzo);
    }
    intervalli.back().aIncluso = k < soglie.size();
    da = a;
  }
  for (Intervallo& pezzo : intervalli) {
    if (pezzo.alternativa < 0) continue;
    pezzo.valoreDa = pezzo.valoreA = scelta.medie[pezzo.alternativa];
  }
  return intervalli;
}

std::optional<double> coefficienteVariazione(float media, float scarto) {
  if (media == 0 || !std::isfinite(media) || !std::isfinite(scarto)) return std::nullopt;
  return double{scarto} / std::fabs(double{media});
}

namespace {

// The payoff of alternative a when event e comes, in double precision.
double pagamento(const Scelta& scelta, int16_t e, int16_t a) {
  return double{scelta.matrix[e][a]};
}

// Each alternative's worst and best payoff, Laplace's mean and the expected value.
void perAlternativa(const Scelta& scelta, Problema problema, Tavola& t) {
  const auto x = [&scelta](int16_t e, int16_t a) { return pagamento(scelta, e, a); };
  const Problema peggio = opposto(problema);
  for (int16_t a = 0; a < scelta.numAlt; ++a) {
    double worst = x(0, a), best = x(0, a), somma = 0, atteso = 0;
    for (int16_t e = 0; e < scelta.numEve; ++e) {
      if (meglio(x(e, a), worst, peggio)) worst = x(e, a);
      if (meglio(x(e, a), best, problema)) best = x(e, a);
      somma += x(e, a);
      atteso += x(e, a) * double{scelta.eventi[e]};
    }
    t.peggiori.push_back(worst);
    t.migliori.push_back(best);
    t.laplace.push_back(somma / scelta.numEve);
    t.attesi.push_back(atteso);
  }
}

// The regret of each payoff from the best of its event, and the value of knowing the event.
void perEvento(const Scelta& scelta, Problema problema, Tavola& t) {
  const auto x = [&scelta](int16_t e, int16_t a) { return pagamento(scelta, e, a); };
  t.rimpiantiMassimi.assign(scelta.numAlt, -std::numeric_limits<double>::infinity());
  t.conInformazione = 0;
  for (int16_t e = 0; e < scelta.numEve; ++e) {
    double best = x(e, 0);
    for (int16_t a = 1; a < scelta.numAlt; ++a) {
      if (meglio(x(e, a), best, problema)) best = x(e, a);
    }
    t.conInformazione += best * double{scelta.eventi[e]};
    std::vector<double> riga;
    for (int16_t a = 0; a < scelta.numAlt; ++a) {
      const double r = problema == Problema::massimo ? best - x(e, a) : x(e, a) - best;
      riga.push_back(r);
      // A regret that is not a number leaves the maximum not a number.
      double& massimo = t.rimpiantiMassimi[a];
      if (!std::isnan(massimo) && (std::isnan(r) || r > massimo)) massimo = r;
    }
    t.rimpianti.push_back(std::move(riga));
  }
}

}  // namespace

Tavola tavola(const Scelta& scelta, Problema problema) {
  Tavola t;
  perAlternativa(scelta, problema, t);
  perEvento(scelta, problema, t);

  t.ottimista = migliore(t.migliori, problema);
  t.rimpianto = migliore(t.rimpiantiMassimi, Problema::minimo);
  t.perLaplace = migliore(t.laplace, problema);
  const Verdetto atteso = migliore(t.attesi, problema);
  t.evpi = problema == Problema::massimo ? t.conInformazione - atteso.valore
                                         : atteso.valore - t.conInformazione;
  t.informazioneDefinita = atteso.definito && std::isfinite(t.conInformazione) &&
                           std::isfinite(atteso.valore) && std::isfinite(t.evpi);

  t.hurwicz = vincitoriRette(t.migliori, t.peggiori, problema);
  if (scelta.numEve == 2) {
    std::vector<double> primo, secondo;
    for (int16_t a = 0; a < scelta.numAlt; ++a) {
      primo.push_back(pagamento(scelta, 0, a));
      secondo.push_back(pagamento(scelta, 1, a));
    }
    t.sensibilita = vincitoriRette(primo, secondo, problema);
  }
  t.rischio = intervalliRischio(scelta, problema);
  return t;
}
