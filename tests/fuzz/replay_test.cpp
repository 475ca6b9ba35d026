// Every seed of the fuzz corpus and every input a fuzzer ever found at fault, replayed
// through the same checks and dialogue drivers as the fuzz targets, in the normal build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "case_names.hpp"
#include "checks.hpp"
#include "drive.hpp"

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  std::string (*check)(std::string_view);
};

void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

// The folder names of corpus/ and regressions/.
const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"word", checkWord},
      {"format", checkFormat},
      {"urna", driveUrna},
      {"scelta", driveScelta},
  };
  return all;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replays every file of one folder; returns how many there were.
int replay(const Target& target, const fs::path& folder) {
  if (!fs::is_directory(folder)) return 0;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(target.check(bytesOf(entry.path())), "");
    ++files;
  }
  return files;
}

class Replay : public testing::TestWithParam<Target> {};

TEST_P(Replay, SeedCorpusPasses) {
  EXPECT_GT(replay(GetParam(), fs::path(FUZZ_DATA_DIR) / "corpus" / GetParam().name), 0)
      << "the target has no seeds";
}

// Shown as skipped, not passed, while a target has no findings on file.
TEST_P(Replay, PastFindingsPass) {
  if (replay(GetParam(), fs::path(FUZZ_DATA_DIR) / "regressions" / GetParam().name) == 0) {
    GTEST_SKIP() << "no past findings filed for " << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(targets()), CaseName());

// A seed cut short by the sampling budget would never let the fuzzer past its first choice
// beyond it. Only at_limit stops on purpose, at a choice of 2^24 samples: the comparisons
// of the built programs on every platform run it in full.
TEST(UrnaSeeds, RunEveryChoiceWithinTheSampleBudget) {
  for (const auto& entry : fs::directory_iterator(fs::path(FUZZ_DATA_DIR) / "corpus" / "urna")) {
    SCOPED_TRACE(entry.path().string());
    UrnaGuard guard;
    EXPECT_EQ(driveUrna(bytesOf(entry.path()), guard), "");
    EXPECT_EQ(guard.refused(), entry.path().filename() == "at_limit");
  }
}

// A finding filed under a misspelt folder would never be replayed.
TEST(ReplayFolders, EveryFolderNamesATarget) {
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(FUZZ_DATA_DIR) / kind;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_directory()) continue;
      const std::string name = entry.path().filename().string();
      SCOPED_TRACE(entry.path().string());
      bool known = name == "scelta";  // replayed where scelta is built
      for (const Target& target : targets()) known = known || name == target.name;
      EXPECT_TRUE(known);
    }
  }
}

}  // namespace
