// The frequency tables beyond the step-by-step MF and ordinaMat: the count on the fly in a
// flat table, the table built a sorted batch at a time, and the printing of a table's rows.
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
  size_t totale = 0;                 // the values to be counted in all, 0 when not known
  size_t visti = 0;                  // the values counted so far
  bool valido = true;                // false once there were too many
  bool zero = false;                 // a zero has been seen
  float zeroPrimo = 0;               // the first zero seen: its sign is the one the row shows
};

// A count of at most `maxDistinti` distinct values among `totale` (0: not known).
Conteggio apriConteggio(size_t maxDistinti, size_t totale = 0);
// Counts the values; false (and the count is given up) beyond the capacity, or as soon as
// the distinct values met so far, in proportion to all values, are many times the capacity.
bool conta(Conteggio& c, const float* v, size_t len);
// The ascending table of the values counted.
void righe(const Conteggio& c, Tabella& rows);

// A table built from values given a batch at a time, for lists with far more values than
// rows: each batch is sorted and merged into the rows so far, which are kept in blocks; a
// block the merge has read takes the rows it writes, and the finished table gives each
// block back to the system as it leaves it. What is held is the rows and a fixed working
// set, never every value.
struct RestituisciBlocco {
  void operator()(uint32_t* blocco) const;
};
using Blocco = std::unique_ptr<uint32_t[], RestituisciBlocco>;  // (key, frequency) pairs
struct Costruttore {
  std::vector<uint32_t> lotto;     // the keys of the batch, the first `pieni` in use
  std::vector<uint32_t> appoggio;  // the sort's scratch
  size_t pieni = 0;
  std::vector<Blocco> blocchi;  // the rows so far, ascending, 32,768 to a block
  std::vector<Blocco> liberi;   // blocks read, waiting for rows
  size_t righe = 0;
  bool zero = false;   // a zero has been seen
  float zeroPrimo = 0;  // the first zero seen: its sign is the one the row shows
};

// A builder whose batches hold `lotto` values (at least one).
Costruttore apriCostruttore(size_t lotto);
// The next `len` values of the list.
void aggiungi(Costruttore& c, const float* v, size_t len);
// The ascending table of all values given, the same as MF and ordinaMat make of the list;
// the builder's storage is given back, the blocks one by one as the rows leave them.
void chiudi(Costruttore& c, Tabella& rows);

// Writes the rows of a table under a heading: "\n\n\t" label row-number "= " value " F1= "
// frequency for each row, in chunks rather than row by row.
void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num);

}  // namespace campioni
