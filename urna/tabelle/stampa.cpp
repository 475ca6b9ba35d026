// The rows of a table as text, written in chunks of 64 KiB.
#include "urna/tabelle/stampa.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "common/text/format.hpp"

namespace campioni {

void stampaTabella(Console& console, const char* titolo, const char* etichetta, const Tabella& rows,
                   int32_t num) {
  constexpr size_t kBlocco = 1 << 16;
  // Each row starts with the breaks and the label, copied as one piece of fixed size.
  char prefisso[16] = "\n\n\t";
  const size_t lunghezza = 3 + std::min<size_t>(std::strlen(etichetta), sizeof prefisso - 4);
  std::memcpy(prefisso + 3, etichetta, lunghezza - 3);
  // The longest row: the prefix, the row number, two floats and the words between.
  const size_t riga = sizeof prefisso + 10 + 2 + kFloatText + 5 + kFloatText;
  const std::string_view heading(titolo);
  // Written before it is read, so never cleared.
  const std::unique_ptr<char[]> buffer(new char[std::max(kBlocco, heading.size()) + riga]);
  char* out = std::copy(heading.begin(), heading.end(), buffer.get());
  for (int32_t i = 0; i < num; ++i) {
    std::memcpy(out, prefisso, sizeof prefisso);
    out = writeWhole(out + lunghezza, static_cast<uint64_t>(i) + 1);
    std::memcpy(out, "= ", 2);
    out = writeFloat(out + 2, rows[i][0]);
    std::memcpy(out, " F1= ", 5);
    const float f = rows[i][1];
    // A whole frequency below ten million is its digits in the float format too.
    out = f >= 1 && f < 1e7f && f == std::trunc(f) ? writeWhole(out + 5, static_cast<uint32_t>(f))
                                                   : writeFloat(out + 5, f);
    if (static_cast<size_t>(out - buffer.get()) >= kBlocco) {
      console.write(std::string_view(buffer.get(), static_cast<size_t>(out - buffer.get())));
      out = buffer.get();
    }
  }
  console.write(std::string_view(buffer.get(), static_cast<size_t>(out - buffer.get())));
}

}  // namespace campioni
