// The frequency tables beyond the step-by-step MF and ordinaMat: the count on the fly, the
// builders for lists with more distinct values, and the printing of a table's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/console/console.hpp"
#include "common/text/float_parts.hpp"
#include "urna/urna.hpp"

namespace campioni {

// Counts distinct values with exact float equality in a flat open-addressing table, while
// their number stays small enough.
struct Conteggio {
  std::vector<uint64_t> slot = std::vector<uint64_t>(1024, 0);  // frequency high, bits low
  size_t usati = 0;
  size_t maxSlot = size_t{1} << 18;  // twice the distinct values it may hold
  size_t totale = 0;                 // the values to be counted in all, 0 when not known
  size_t visti = 0;                  // the values counted so far
  bool valido = true;                // false once there were too many
  bool zero = false;                 // a zero has been seen
  float zeroPrimo = 0;               // the first zero seen: its sign is the one the row shows
};

// A count of at most `maxDistinti` distinct values among `totale` (0: not known).
Conteggio apriConteggio(size_t maxDistinti, size_t totale = 0);
// Counts the values; false (and the count is given up) beyond the capacity, or as soon as
// the distinct values met so far are a large share of them and, in proportion to all
// values, many times the capacity. `visti` then tells how many values it holds: a count
// given up within a call holds those up to the one that filled it.
bool conta(Conteggio& c, const float* v, size_t len);
// The ascending table of the values counted.
void righe(const Conteggio& c, Tabella& rows);
// Each distinct value counted, with its frequency; both zeros come as the positive one.
template <class Fn>
void perValori(const Conteggio& c, Fn&& fn) {
  for (const uint64_t s : c.slot) {
    if (s == 0) continue;
    fn(floatOf(static_cast<uint32_t>(s)), static_cast<uint32_t>(s >> 32));
  }
}

// The tables of lists with more distinct values than a count on the fly holds. Each builder
// takes the values of a count given up, then the rest of the list (`prendi`), and gives the
// ascending table, the same as MF and ordinaMat make of the list (`chiudi`), giving its
// storage back.

// A list short enough to hold whole: its values, radix-sorted at the end.
struct Elenco {
  std::unique_ptr<uint32_t[]> lista;  // the values' bits
  size_t valori = 0;                  // the values in the list
  size_t posti = 0;                   // the values it has room for
  bool zero = false;                  // a zero has been seen
  float zeroPrimo = 0;                // the first zero seen: its sign is the one the row shows
};
void prendi(Elenco& e, const Conteggio& conteggio);
void prendi(Elenco& e, const float* v, size_t len);
void chiudi(Elenco& e, Tabella& rows);

// A list too long for that, built in two passes: the first (`prendi`) counts the values of
// each 16-bit prefix of their keys, the second (`distribuisci`, over the same values in the
// same order) puts each value's low 16 bits in its prefix's group, and each group is then
// counted on its own, in the order of the prefixes, straight into rows. What is held is 2
// bytes a value and the rows, in pieces of 256 KiB: a piece of values read goes on to take
// rows, and the finished table gives each piece of rows back as it leaves it.
struct RestituisciPezzo {
  void operator()(void* pezzo) const;
};
using Pezzo = std::unique_ptr<void, RestituisciPezzo>;
struct Costruttore {
  std::vector<uint32_t> gruppi;  // values per prefix; in the second pass, where the next goes
  std::vector<uint32_t> inizio;  // where each prefix's group starts, once they are laid out
  std::vector<Pezzo> resti;      // the values' low halves, 131,072 to a piece
  bool zero = false;             // as in Elenco
  float zeroPrimo = 0;
};
void prendi(Costruttore& c, const Conteggio& conteggio);
void prendi(Costruttore& c, const float* v, size_t len);
void distribuisci(Costruttore& c, const float* v, size_t len);
void chiudi(Costruttore& c, Tabella& rows);

// Writes the rows of a table under a heading: "\n\n\t" label row-number "= " value " F1= "
// frequency for each row, in chunks rather than row by row.
void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num);

}  // namespace campioni
