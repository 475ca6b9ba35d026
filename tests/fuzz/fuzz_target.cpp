// The libFuzzer entry point, built once per target: FUZZ_CHECK names the shared check that
// judges one input; a disagreement aborts, which the fuzzer records as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/checks.hpp"
#include "tests/fuzz/drive.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = FUZZ_CHECK({reinterpret_cast<const char*>(data), size});
  if (!failure.empty()) {
    std::fprintf(stderr, "\n%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
