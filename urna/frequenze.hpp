// The frequency tables beyond the step-by-step MF and ordinaMat: the count on the fly in a
// flat table, the table from a radix-sorted list, and the printing of a table's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Room for at least `righe` rows, on large pages where the system has them; a table with
// less room is emptied first.
void riserva(Tabella& rows, size_t righe);

// A list of S values held in the upper half of the storage of its own table: avoids a
// second copy of millions of values. apriLista sizes the table (keeping storage it already
// has, whose pages are then already mapped) and gives the list; chiudiLista sorts the list
// and turns it into the ascending table, returning its rows; the storage stays as it was.
// `passo` is told when each of its kPassiLista passes over the list is done, so that long
// work can show how far it has got.
float* apriLista(Tabella& rows, size_t S);
inline constexpr int kPassiLista = 5;
int32_t chiudiLista(Tabella& rows, size_t S, const std::function<void()>& passo = {});

// Writes the rows of a table under a heading: "\n\n\t" label row-number "= " value " F1= "
// frequency for each row, in chunks rather than row by row.
void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num);

}  // namespace campioni
