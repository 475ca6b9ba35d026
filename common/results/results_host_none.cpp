// Natively the record goes only where --esporta sends it.
#include "common/results/results_host.hpp"

std::unique_ptr<ResultsSink> openHostResults() {
  return nullptr;
}
