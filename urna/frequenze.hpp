// The frequency tables beyond the step-by-step MF and ordinaMat: the count on the fly in a
// flat table, the table built by prefixes in two passes, and the printing of a table's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "console.hpp"
#include "urna.hpp"

namespace campioni {

// Counts distinct values with exact float equality in a flat open-addressing table, while
// their number stays small enough.
struct Conteggio {
  std::vector<uint64_t> slot = std::vector<uint64_t>(1024, 0);  // frequency high, bits low
  size_t usati = 0;
  size_t maxSlot = size_t{1} << 18;  // twice the distinct values it may hold
  size_t visti = 0;                  // the values counted so far
  bool valido = true;                // false once there were too many
  bool zero = false;                 // a zero has been seen
  float zeroPrimo = 0;               // the first zero seen: its sign is the one the row shows
};

// A count of at most `maxDistinti` distinct values.
Conteggio apriConteggio(size_t maxDistinti);
// Counts the values; false (and the count is given up) beyond the capacity. `visti` then
// tells how many values it holds: those up to the one that filled it. A count is kept up to
// its capacity however early distinct values come: what a count given up holds goes on to
// the builder, so that going on costs no pass of its own.
bool conta(Conteggio& c, const float* v, size_t len);
// The ascending table of the values counted.
void righe(const Conteggio& c, Tabella& rows);

// A table built in two passes over a list with far more values than a count on the fly can
// hold: the first counts the values of each 16-bit prefix of their keys, the second puts
// each value's low 16 bits in its prefix's group, and each group is then counted on its
// own, in the order of the prefixes, straight into rows. What is held is 2 bytes a value
// and the rows, in pieces of 256 KiB: a piece of values read goes on to take rows, and the
// finished table gives each piece of rows back as it leaves it. Never every value as it is.
struct RestituisciPezzo {
  void operator()(void* pezzo) const;
};
using Pezzo = std::unique_ptr<void, RestituisciPezzo>;
struct Costruttore {
  std::vector<uint32_t> gruppi;  // values per prefix; in the second pass, where the next goes
  std::vector<uint32_t> inizio;  // where each prefix's group starts, once they are laid out
  std::vector<Pezzo> resti;      // the values' low halves, 131,072 to a piece
  bool zero = false;             // a zero has been seen
  float zeroPrimo = 0;           // the first zero seen: its sign is the one the row shows
};

// The first pass: the next `len` values, counted by prefix.
void contaPrefissi(Costruttore& c, const float* v, size_t len);
// The values of a count given up, as though the first pass had met them.
void prefissiDi(Costruttore& c, const Conteggio& conteggio);
// The second pass over the same values in the same order: the next `len` of them.
void distribuisci(Costruttore& c, const float* v, size_t len);
// The ascending table of all values given, the same as MF and ordinaMat make of the list;
// the builder's storage is given back.
void chiudi(Costruttore& c, Tabella& rows);

// Writes the rows of a table under a heading: "\n\n\t" label row-number "= " value " F1= "
// frequency for each row, in chunks rather than row by row.
void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num);

}  // namespace campioni
