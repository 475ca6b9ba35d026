// A name given on the command line is a path in the bytes it came in.
#include "common/program/arguments.hpp"

std::filesystem::path pathOf(const NamedPath& name) {
  return name.typed;
}
