// scelta's driver: its sizes stay small (50 events by 50 alternatives at most), so every
// input runs as it stands.
#include "drive.hpp"
#include "program_texts.hpp"
#include "scelta.hpp"

std::string driveScelta(std::string_view bytes) {
  const auto run = [](Console& console) { return runScelta(console); };
  return driveDialogue(bytes, run, texts::kSceltaFarewell);
}
