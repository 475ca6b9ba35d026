// scelta's record files. The program's own numbers are written as the dialogue prints them;
// those of the decision table, computed in double precision, as the shortest text that reads
// back to the same double. Alternatives count from 1, as the dialogue shows them.
#include "scelta/registro.hpp"

#include <array>
#include <string>

#include "common/results/csv.hpp"
#include "common/text/format.hpp"
#include "scelta/decisione.hpp"

namespace {

// The files a choice 2 or 3 writes; choice 1 discards them.
constexpr std::array kFileCriteri{"criteri.csv", "livelli.csv", "valutazioni.csv", "rimpianti.csv",
                                  "hurwicz.csv", "rischio.csv", "sensibilita.csv"};

// Stands where a quantity has no defined value at all. kNessuna differs: there the criterion was
// applied and no alternative qualified.
const char* const kNonDefinito = "non definito";
const char* const kNessuna = "nessuna";

// Indices count from 0 and a negative one means no alternative: 0 gives "1", -1 gives "nessuna".
// Test the index before using it on medie or on the table's arrays, since this function only makes
// the text.
std::string numero(int16_t indice) {
  return indice < 0 ? kNessuna : formatInt(indice + 1);
}

const char* siNo(bool si) {
  return si ? "sì" : "no";
}

// A header "evento 1", ..., "evento k" between a first and a last group of columns.
std::vector<std::string> conEventi(const char* primo, int16_t numEve,
                                   std::initializer_list<const char*> dopo) {
  // With two events and the first name "alternativa" the header is alternativa, evento 1, evento
  // 2, then the names in dopo. Callers must push their cells in this same order, as nothing here
  // ties the rows to the header.
  std::vector<std::string> campi{primo};
  for (int16_t e = 0; e < numEve; ++e) campi.push_back("evento " + formatInt(e + 1));
  for (const char* c : dopo) campi.emplace_back(c);
  return campi;
}

void problemaCsv(ResultsSink& sink, const Scelta& scelta) {
  CsvFile eventi(sink, "eventi.csv");
  eventi.row({"evento", "probabilità"});
  for (int16_t e = 0; e < scelta.numEve; ++e) {
    eventi.row({formatInt(e + 1), csvFloat(scelta.eventi[e])});
  }
  // Closed here because eventi lives to the end of the function: left open, its end would reach
  // the sink after problema.csv had begun.
  eventi.close();

  CsvFile problema(sink, "problema.csv");
  problema.row(conEventi("alternativa", scelta.numEve,
                         {"valore atteso", "scarto", "coefficiente di variazione"}));
  for (int16_t a = 0; a < scelta.numAlt; ++a) {
    std::vector<std::string> campi{formatInt(a + 1)};
    // The matrix is stored by event, so a row for one alternative holds a still and walks the
    // first index.
    for (int16_t e = 0; e < scelta.numEve; ++e) campi.push_back(csvFloat(scelta.matrix[e][a]));
    campi.push_back(csvFloat(scelta.medie[a]));
    campi.push_back(csvFloat(scelta.scarti[a]));
    // The coefficient comes as an optional double, so a defined one takes the shortest exact text,
    // unlike the mean and deviation beside it, which are the program's own floats.
    const auto cv = coefficienteVariazione(scelta.medie[a], scelta.scarti[a]);
    campi.push_back(cv ? csvDouble(*cv) : kNonDefinito);
    problema.row(campi);
  }
  problema.close();
}

// The program's three criteria first, as the dialogue named them, then the table's.
void criteriCsv(ResultsSink& sink, const Scelta& scelta, Problema problema, const Scelte& scelte,
                const Tavola& t) {
  const bool massimo = problema == Problema::massimo;
  CsvFile file(sink, "criteri.csv");
  file.row({"criterio", "del programma", "alternativa", "valore"});
  // primo and terzo index the arrays with no check, so they must be real alternatives. Of the
  // three, secondo alone may be -1, and the test in its row keeps medie from being read before its
  // start.
  file.row(
      {"primo: valore atteso", "sì", numero(scelte.primo), csvFloat(scelta.medie[scelte.primo])});
  file.row({"secondo: valore atteso con rischio limitato", "sì", numero(scelte.secondo),
            scelte.secondo < 0 ? "" : csvFloat(scelta.medie[scelte.secondo])});
  // The table holds the worst case in double; the cast gives it the form the dialogue uses for the
  // program's own numbers.
  file.row({massimo ? "terzo: caso peggiore (maximin)" : "terzo: caso peggiore (minimax)", "sì",
            numero(scelte.terzo), csvFloat(static_cast<float>(t.peggiori[scelte.terzo]))});
  // Writes one of the table's verdicts. An undefined one still gets its row, with "non definito"
  // in the alternative column and an empty value, so every row keeps four cells.
  const auto verdetto = [&](const char* nome, const Verdetto& v) {
    if (v.definito) {
      file.row({nome, "no", numero(v.alternativa), csvDouble(v.valore)});
    } else {
      file.row({nome, "no", kNonDefinito, ""});
    }
  };
  verdetto(massimo ? "ottimista (maximax)" : "ottimista (minimin)", t.ottimista);
  verdetto("minimo rimpianto massimo", t.rimpianto);
  verdetto("Laplace", t.perLaplace);
  // Hurwicz's winner at one half, the coefficient's usual middle; hurwicz.csv gives every one.
  if (t.hurwicz) {
    // Looks for the piece that holds 0.5, where an end counts only if it is included. With pieces
    // [0, 0.5) and [0.5, 1], the first fails on its upper end and the second is taken. The break
    // keeps the criterion to one row even if two pieces both include 0.5.
    for (const Intervallo& i : *t.hurwicz) {
      if ((i.da < 0.5 || (i.da == 0.5 && i.daIncluso)) &&
          (0.5 < i.a || (i.a == 0.5 && i.aIncluso))) {
        // The coefficient weighs the best case and its complement the worst: with 10 and 4 the
        // value is 0.5 * 10 + 0.5 * 4 = 7.
        const double valore = 0.5 * t.migliori[i.alternativa] + 0.5 * t.peggiori[i.alternativa];
        file.row({"Hurwicz (alfa 0,5)", "no", numero(i.alternativa), csvDouble(valore)});
        break;
      }
    }
  } else {
    file.row({"Hurwicz (alfa 0,5)", "no", kNonDefinito, ""});
  }
  // Perfect information names no alternative, so that column is free: it stays empty when the
  // values are defined and says "non definito" when they are not, the value then being empty.
  const std::string conInfo = t.informazioneDefinita ? csvDouble(t.conInformazione) : "";
  const std::string evpi = t.informazioneDefinita ? csvDouble(t.evpi) : "";
  const char* const nota = t.informazioneDefinita ? "" : kNonDefinito;
  file.row({"valore atteso con informazione perfetta", "no", nota, conInfo});
  file.row({"valore dell'informazione perfetta (EVPI)", "no", nota, evpi});
  file.close();
}

// Rewrites the whole history at each choice 2 or 3, one row for each request kept in the record.
// Numbering restarts at 1 with a new problem, because registraProblema empties the list.
void livelliCsv(ResultsSink& sink, const Registro& registro) {
  CsvFile file(sink, "livelli.csv");
  file.row(
      {"richiesta", "problema", "livello", "primo criterio", "secondo criterio", "terzo criterio"});
  for (size_t k = 0; k < registro.richieste.size(); ++k) {
    const Richiesta& r = registro.richieste[k];
    file.row({formatInt(static_cast<int64_t>(k + 1)),
              r.problema == Problema::massimo ? "massimo" : "minimo", csvFloat(r.livello),
              numero(r.scelte.primo), numero(r.scelte.secondo), numero(r.scelte.terzo)});
  }
  file.close();
}

// Puts the double expected value beside the cases. It can differ in its last digits from the one
// in problema.csv, whose running sum is narrowed to float at each step. The highest admitted level
// is worked out from those float means and deviations, not from the double ones.
void valutazioniCsv(ResultsSink& sink, const Scelta& scelta, const Tavola& t) {
  CsvFile file(sink, "valutazioni.csv");
  file.row({"alternativa", "caso peggiore", "caso migliore", "media semplice",
            "valore atteso in doppia precisione", "livello massimo ammesso"});
  for (int16_t a = 0; a < scelta.numAlt; ++a) {
    file.row({formatInt(a + 1), csvFloat(static_cast<float>(t.peggiori[a])),
              csvFloat(static_cast<float>(t.migliori[a])), csvDouble(t.laplace[a]),
              csvDouble(t.attesi[a]), csvDouble(sogliaRischio(scelta.medie[a], scelta.scarti[a]))});
  }
  file.close();
}

// One row for each alternative: its regret under each event, then the largest, matching the header
// from conEventi. Like the payoffs, the regrets are indexed by event first.
void rimpiantiCsv(ResultsSink& sink, const Scelta& scelta, const Tavola& t) {
  CsvFile file(sink, "rimpianti.csv");
  file.row(conEventi("alternativa", scelta.numEve, {"rimpianto massimo"}));
  for (int16_t a = 0; a < scelta.numAlt; ++a) {
    std::vector<std::string> campi{formatInt(a + 1)};
    for (int16_t e = 0; e < scelta.numEve; ++e) campi.push_back(csvDouble(t.rimpianti[e][a]));
    campi.push_back(csvDouble(t.rimpiantiMassimi[a]));
    file.row(campi);
  }
  file.close();
}

// Intervals of a parameter over [0, 1]: a file when they are defined, none otherwise.
void intervalliCsv(ResultsSink& sink, const char* nome, const char* parametro, const char* valore,
                   const std::optional<std::vector<Intervallo>>& pezzi) {
  // Discarding, rather than just returning, matters because an earlier choice on the same problem
  // may have written a file of this name.
  if (!pezzi) {
    sink.discard(nome);
    return;
  }
  CsvFile file(sink, nome);
  // Copied into strings so that + can join them to the literals: "alfa" gives "alfa da" and "alfa
  // a".
  const std::string p = parametro, v = valore;
  file.row({p + " da", p + " a", "da incluso", "a incluso", "alternativa", v + " da", v + " a"});
  for (const Intervallo& i : *pezzi) {
    file.row({csvDouble(i.da), csvDouble(i.a), siNo(i.daIncluso), siNo(i.aIncluso),
              numero(i.alternativa), csvDouble(i.valoreDa), csvDouble(i.valoreA)});
  }
  file.close();
}

// Levels from above the first number to the second, included but for the last (to infinity).
void rischioCsv(ResultsSink& sink, const Scelta& scelta, const Tavola& t) {
  CsvFile file(sink, "rischio.csv");
  file.row({"livello da", "livello a", "a incluso", "alternativa", "valore atteso"});
  for (const Intervallo& i : t.rischio) {
    // A range of levels that admits no alternative has index -1: it shows "nessuna" with an empty
    // value, and medie is not touched.
    file.row({csvDouble(i.da), csvDouble(i.a), siNo(i.aIncluso), numero(i.alternativa),
              i.alternativa < 0 ? "" : csvFloat(scelta.medie[i.alternativa])});
  }
  file.close();
}

}  // namespace

// Starts the record afresh for a new problem; elenco calls it once statistiche has filled the
// means and deviations. The old requests go first, since their indices refer to the previous
// alternatives. Each file written by registraCriteri must be listed in kFileCriteri, or its old
// contents would outlive the problem they judged. The sink must not be null.
void registraProblema(Registro& registro, const Scelta& scelta) {
  ResultsSink& sink = *registro.sink;
  registro.richieste.clear();
  for (const char* nome : kFileCriteri) sink.discard(nome);
  problemaCsv(sink, scelta);
  sink.choiceDone();
}

void registraCriteri(Registro& registro, const Scelta& scelta, Problema problema,
                     const Scelte& scelte) {
  ResultsSink& sink = *registro.sink;
  // Added before livelliCsv runs, so that the current choice is the last row of livelli.csv.
  // scelta.n must already hold the level just entered.
  registro.richieste.push_back({problema, scelta.n, scelte});
  // Computed once and shared by the writers below, so that all the files of one choice rest on the
  // same table.
  const Tavola t = tavola(scelta, problema);
  criteriCsv(sink, scelta, problema, scelte, t);
  livelliCsv(sink, registro);
  valutazioniCsv(sink, scelta, t);
  rimpiantiCsv(sink, scelta, t);
  intervalliCsv(sink, "hurwicz.csv", "alfa", "valore", t.hurwicz);
  rischioCsv(sink, scelta, t);
  intervalliCsv(sink, "sensibilita.csv", "p", "valore atteso", t.sensibilita);
  // Comes last, when each file of this choice has been written or discarded.
  sink.choiceDone();
}
