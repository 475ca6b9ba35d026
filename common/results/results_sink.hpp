// Where a program's results go beside its dialogue: named files of text, each replaced whole
// and written in pieces, so that a table of millions of rows is never held as one string.
// Natively they go into the folder of --esporta; in the page, to the worker's host.
#pragma once

#include <string_view>

class ResultsSink {
 public:
  virtual ~ResultsSink() = default;

  // A file begins; it replaces whatever had its name. Names are plain UTF-8 file names.
  virtual void begin(std::string_view fileName) = 0;
  // The next piece of its text.
  virtual void add(std::string_view text) = 0;
  // The file is whole.
  virtual void end() = 0;
  // A file no longer true (a run of a population entered since): it goes away.
  virtual void discard(std::string_view /*fileName*/) {}
  // Every file of the choice that has just ended is out.
  virtual void choiceDone() {}
};
