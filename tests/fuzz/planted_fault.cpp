// A fuzz target with a fault in every input, a read past the end of a heap block: the fuzz
// run starts with it to show that a sanitizer's finding fails the run.
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto copy = std::make_unique<uint8_t[]>(size + 1);
  for (size_t i = 0; i < size; ++i) copy[i] = data[i];
  return copy[size + 1];
}
