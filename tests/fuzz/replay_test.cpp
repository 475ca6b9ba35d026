// Every seed of the fuzz corpus and every input a fuzzer ever found at fault, replayed
// through the same checks and dialogue drivers as the fuzz targets, in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/checks.hpp"
#include "tests/fuzz/drive.hpp"
#include "tests/support/case_names.hpp"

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

using Check = std::string (*)(std::string_view);

// What one folder's files gave when each was handed to a check: how many files there were,
// and each file's disagreement, headed by the file's path.
struct Replayed {
  int files = 0;
  std::vector<std::string> failures;
};

Replayed replay(Check check, const fs::path& folder) {
  Replayed replayed;
  if (!fs::is_directory(folder)) return replayed;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++replayed.files;
    const std::string failure = check(bytesOf(entry.path()));
    if (!failure.empty()) replayed.failures.push_back(entry.path().string() + ": " + failure);
  }
  return replayed;
}

// The folders of a tree of findings (one folder per target) that hold at least one file.
std::vector<std::string> foldersWithFindings(const fs::path& root) {
  std::vector<std::string> names;
  if (!fs::is_directory(root)) return names;
  for (const auto& folder : fs::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.is_regular_file()) {
        names.push_back(folder.path().filename().string());
        break;
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

const fs::path kFindings = fs::path(FUZZ_DATA_DIR) / "regressions";

// The targets of this build with findings on file: only they get a replay of their findings,
// so a clean checkout lists no test that cannot run.
std::vector<Target> targetsWithFindings() {
  std::vector<Target> found;
  for (const std::string& name : foldersWithFindings(kFindings)) {
    for (const Target& target : targets()) {
      if (name == target.name) found.push_back(target);
    }
  }
  return found;
}

class Replay : public testing::TestWithParam<Target> {};

TEST_P(Replay, SeedCorpusPasses) {
  const Replayed replayed =
      replay(GetParam().check, fs::path(FUZZ_DATA_DIR) / "corpus" / GetParam().name);
  EXPECT_GT(replayed.files, 0) << "the target has no seeds";
  EXPECT_EQ(replayed.failures, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(targets()), CaseName());

class PastFindings : public testing::TestWithParam<Target> {};

TEST_P(PastFindings, Pass) {
  const Replayed replayed = replay(GetParam().check, kFindings / GetParam().name);
  EXPECT_GT(replayed.files, 0);
  EXPECT_EQ(replayed.failures, std::vector<std::string>{});
}

// Without any finding on file the suite has no instance, and says nothing of it.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PastFindings);
INSTANTIATE_TEST_SUITE_P(OnFile, PastFindings, testing::ValuesIn(targetsWithFindings()),
                         CaseName());

// A finding of the replay's own, in replay_fixture/planted/: a few bytes with a line feed, a
// CR LF and a NUL byte, which a check with a fault in every input must report through the same
// finding of folders and the same replay as the targets' findings, having seen every byte.
std::string plantedFault(std::string_view bytes) {
  return "planted fault after " + std::to_string(bytes.size()) + " bytes";
}

TEST(ReplayFixture, CatchesItsPlantedFinding) {
  const fs::path root = fs::path(FUZZ_DATA_DIR) / "replay_fixture";
  ASSERT_EQ(foldersWithFindings(root), std::vector<std::string>{"planted"});
  const fs::path finding = root / "planted" / "fault-in-every-input";
  const Replayed replayed = replay(plantedFault, root / "planted");
  EXPECT_EQ(replayed.files, 1);
  EXPECT_EQ(replayed.failures,
            std::vector<std::string>{finding.string() + ": planted fault after " +
                                     std::to_string(fs::file_size(finding)) + " bytes"});
}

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
