// The record of the real programs: --esporta writes the CSV files into a folder, replacing
// them, beside a dialogue whose bytes do not change; a file that fails later is told once,
// with status 1; --trascrizione keeps the dialogue as seen on a terminal, without a control
// byte. The refusals before the menu are in arguments_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/pipe_run.hpp"
#include "tests/support/pty_session.hpp"

namespace {

namespace fs = std::filesystem;

// Every step of the sampling program, the graph included, to the farewell.
const std::string kDialogue = "1 4 1 2 3 4 2 2 3 4 5\n";

// Listed in the order of the program's steps, so a comparison with names(), which sorts, needs a
// sorted copy. The set is exact: sampling without repetition has no file of variances.
const std::vector<std::string> kUrnaFiles = {"popolazione.csv",
                                             "statistiche-popolazione.csv",
                                             "statistiche-con-ripetizione.csv",
                                             "medie-con-ripetizione.csv",
                                             "varianze-con-ripetizione.csv",
                                             "campioni-con-ripetizione.csv",
                                             "statistiche-senza-ripetizione.csv",
                                             "medie-senza-ripetizione.csv",
                                             "campioni-senza-ripetizione.csv"};

// Runs the program with its input from a pipe. The locale is fixed, so two runs with the same
// input differ in their arguments alone and their output can be compared byte for byte.
PipeResult run(const std::string& program, const std::string& input,
               const std::vector<std::string>& args = {}) {
  PipeOptions options;
  options.args = args;
  options.env = childEnvironment({"LC_ALL=C.UTF-8"});
  return runPiped(program, input, options);
}

// A folder of its own in the build tree, empty.
fs::path freshFolder(const std::string& name) {
  const fs::path folder = fs::path(RECORD_TEST_DIR) / name;
  // Files left by an earlier run would show up in names() and spoil the exact listings. A folder
  // that does not exist yet is no error here. Two tests must not share a name, or one would empty
  // the other's folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Binary mode keeps the bytes as written, the \r\n of the CSV lines included. A file that cannot
// be opened reads as empty text, so a comparison with its expected content fails instead of
// throwing.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    found.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no fixed order; sorting makes the result comparable
  // with a plain list.
  std::sort(found.begin(), found.end());
  return found;
}

// The same words run twice, first without the option, so that the plain output serves as the
// reference for the recorded one.
TEST(Esporta, WritesEveryFileBesideTheSameDialogue) {
  const fs::path folder = freshFolder("esporta");
  const PipeResult plain = run(URNA_BINARY, kDialogue);
  const PipeResult recorded = run(URNA_BINARY, kDialogue, {"--esporta", folder.string()});
  EXPECT_TRUE(recorded.exitedWith(0)) << recorded.status;
  EXPECT_EQ(recorded.err, "");
  EXPECT_EQ(recorded.out, plain.out);
  std::vector<std::string> expected = kUrnaFiles;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(folder), expected) << "and no temporary file left";
  // Worked from the values 1, 2, 3, 4 in samples of two: 4 x 4 = 16 samples, mean 2.5, variance
  // 1.25, and 1.25 / 2 = 0.625 for the variance of the means. Decimals take a comma here although
  // the run's locale is C.UTF-8. The literal's first bytes are the UTF-8 mark; a header starting
  // with a hex digit would have to be split from them, or the escape would swallow it.
  EXPECT_EQ(read(folder / "statistiche-con-ripetizione.csv"),
            "\xEF\xBB\xBFgrandezza;programma;teoria;differenza\r\n"
            "N;4;4;0\r\nn;2;2;0\r\nnumero di campioni;16;16;0\r\n"
            "media della popolazione;2,5;2,5;0\r\nvarianza della popolazione;1,25;1,25;0\r\n"
            "media delle medie;2,5;2,5;0\r\nvarianza delle medie;0,625;0,625;0\r\n"
            "media delle varianze;0,625;0,625;0\r\ncampioni elencati;16;;\r\n");
  // Without repetition the six pairs of 1 to 4 have the means 1.5, 2, 2.5, 2.5, 3 and 3.5. So 2.5
  // counts twice, 2 / 6 = 0.333333333333333, and the cumulated column ends at 6.
  EXPECT_EQ(read(folder / "medie-senza-ripetizione.csv"),
            "\xEF\xBB\xBFvalore;frequenza;frequenza relativa;frequenza cumulata\r\n"
            "1,5;1;0,166666666666667;1\r\n2;1;0,166666666666667;2\r\n"
            "2,5;2;0,333333333333333;4\r\n3;1;0,166666666666667;5\r\n"
            "3,5;1;0,166666666666667;6\r\n");
}

TEST(Esporta, ReplacesItsFilesAndLeavesOthersAlone) {
  const fs::path folder = freshFolder("sostituiti");
  // The unnamed stream is closed at the end of the statement, so the old content is on disk before
  // the program starts.
  std::ofstream(folder / "medie-con-ripetizione.csv") << "vecchio";
  std::ofstream(folder / "altro.txt") << "mio";
  ASSERT_TRUE(run(URNA_BINARY, kDialogue, {"--esporta=" + folder.string()}).exitedWith(0));
  // Nine bytes: three of the mark and the six letters of "valore".
  EXPECT_EQ(read(folder / "medie-con-ripetizione.csv").substr(0, 9), "\xEF\xBB\xBFvalore");
  EXPECT_EQ(read(folder / "altro.txt"), "mio");
  // A new population: the sampling files of the old one go.
  ASSERT_TRUE(run(URNA_BINARY, "1 4 5 6 7 8 2 5\n", {"--esporta", folder.string()}).exitedWith(0));
  EXPECT_EQ(names(folder), (std::vector<std::string>{"altro.txt", "popolazione.csv",
                                                     "statistiche-popolazione.csv"}));
  // The fourth value is now 8, where the first run's population had 4, so the file was written
  // anew.
  EXPECT_NE(read(folder / "popolazione.csv").find("4;8\r\n"), std::string::npos);
}

TEST(Esporta, AFileThatFailsLaterIsToldOnceAtTheEnd) {
  const fs::path folder = freshFolder("fallito");
  // A folder where the file should go: its rename fails after the run has started.
  fs::create_directories(folder / "popolazione.csv" / "dentro");
  // The reference run has no export, so the obstacle in the folder cannot touch it.
  const PipeResult plain = run(URNA_BINARY, kDialogue + kDialogue);
  const PipeResult result = run(URNA_BINARY, kDialogue + kDialogue, {"--esporta", folder.string()});
  EXPECT_TRUE(result.exitedWith(1)) << result.status;
  EXPECT_EQ(result.out, plain.out);
  // Comparing the whole of the error output proves both that the failure is told once and that no
  // other file failed. The system's own words are expected in English, which the locale set by
  // run() provides for.
  EXPECT_EQ(result.err, "urna: impossibile scrivere il file '" + folder.string() +
                            "/popolazione.csv': Is a directory\n");
  // The others were written; no temporary file is left.
  EXPECT_TRUE(fs::exists(folder / "medie-senza-ripetizione.csv"));
  EXPECT_FALSE(fs::exists(folder / "popolazione.csv.tmp"));
}

TEST(Esporta, AFolderThatCannotBeWrittenStopsBeforeAnythingIsDone) {
  const fs::path folder = freshFolder("prima");
  // A folder of the kernel's, where no file can be made even by root.
  const PipeResult result =
      run(URNA_BINARY, kDialogue,
          {"--trascrizione", (folder / "t.txt").string(), "--esporta", "/proc"});
  // Status 2 marks a refusal before the dialogue, against status 1 for a file that fails once the
  // run is under way.
  EXPECT_TRUE(result.exitedWith(2)) << result.status;
  EXPECT_EQ(result.out, "");
  // The system's reason is left out of the comparison and shown if the check fails.
  EXPECT_TRUE(result.err.starts_with("urna: impossibile scrivere nella cartella '/proc': "))
      << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  EXPECT_TRUE(names(folder).empty()) << "the transcript was not made";
}

TEST(Trascrizione, ThatFailsLaterIsToldAtTheEndWithStatusOne) {
  const PipeResult plain = run(SCELTA_BINARY, "4\n");
  // /dev/full can be opened but refuses what is written to it, so the failure comes after the
  // start-up checks have passed.
  const PipeResult result = run(SCELTA_BINARY, "4\n", {"--trascrizione", "/dev/full"});
  EXPECT_TRUE(result.exitedWith(1)) << result.status;
  EXPECT_EQ(result.out, plain.out);
  EXPECT_EQ(result.err,
            "scelta: impossibile scrivere il file '/dev/full': No space left on device\n");
}

// The output's lines in order, clears taken out; each must turn up in the transcript in the
// same order, and each typed word on its line after them.
void expectInOrder(const std::string& transcript, const std::string& output,
                   const std::vector<std::string>& words) {
  std::string text = output;
  // The clear sequence is seven bytes, three for the cursor move and four for the erase. A line
  // break takes its place, so that text before and after a clear is looked for as separate lines.
  for (size_t at; (at = text.find("\x1b[H\x1b[2J")) != std::string::npos;)
    text.replace(at, 7, "\n");
  size_t from = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // An empty string is found at any position and would prove nothing.
    if (line.empty()) continue;
    const size_t at = transcript.find(line, from);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line;
    // Going on after the match makes a line that occurs twice in the output need two places in the
    // transcript.
    from = at + line.size();
  }
  // The words are interleaved with the output, so their search starts again from the top.
  from = 0;
  for (const std::string& word : words) {
    // The line break keeps a word from matching the start of a longer one, as "2" would in "2.5".
    const size_t at = transcript.find(word + "\n", from);
    ASSERT_NE(at, std::string::npos) << "typed word " << word;
    from = at + word.size() + 1;
  }
}

TEST(Trascrizione, HoldsThePipedDialogueAndEveryTypedWord) {
  const fs::path folder = freshFolder("trascrizione");
  const PipeResult plain = run(SCELTA_BINARY, "1 2 2 0.4 0.6 7 -1 3 2.5 2 1 3 1 4\n");
  const PipeResult result = run(SCELTA_BINARY, "1 2 2 0.4 0.6 7 -1 3 2.5 2 1 3 1 4\n",
                                {"--trascrizione", (folder / "scelta.txt").string()});
  ASSERT_TRUE(result.exitedWith(0)) << result.err;
  EXPECT_EQ(result.out, plain.out);
  const std::string transcript = read(folder / "scelta.txt");
  EXPECT_EQ(transcript.find('\x1b'), std::string::npos);
  // A pipe does not echo, so the typed words are missing from the plain output and are given
  // apart. They must stay the same as the input above, in the same order.
  expectInOrder(transcript, plain.out,
                {"1", "2", "2", "0.4", "0.6", "7", "-1", "3", "2.5", "2", "1", "3", "1", "4"});
}

TEST(Trascrizione, OnATerminalHasNoControlByteButEveryPromptAndWord) {
  const fs::path folder = freshFolder("terminale");
  const fs::path file = folder / "urna.txt";
  PtyOptions options;
  options.args = {"--trascrizione", file.string(), "--esporta", folder.string()};
  options.env = childEnvironment({"LC_ALL=C.UTF-8", "TERM=xterm"});
  PtySession pty(URNA_BINARY, options);
  const std::vector<std::string> words = {"1", "4", "-1.5", "2", "3", "4", "3", "2"};
  ASSERT_TRUE(pty.expect("scelta: "));
  pty.type("1\r");
  ASSERT_TRUE(pty.expect("N: "));
  // Types words 1 to 6, that is N, four values and the sample size, each after the prompt before
  // it has appeared. The last one brings the listing instead of another prompt. The final word of
  // the list is typed below, outside the loop.
  for (size_t i = 1; i < words.size() - 1; ++i) {
    pty.type(words[i] + "\r");
    ASSERT_TRUE(pty.expect(i + 1 < words.size() - 1 ? ": " : "La varianza"));
  }
  pty.type(" ");
  ASSERT_TRUE(pty.expect("scelta: "));
  pty.type("2\r");
  ASSERT_TRUE(pty.expect("varianze con le relative frequenze"));
  pty.type(" ");
  ASSERT_TRUE(pty.expect("Tabella variaze"));
  // The table of variances has two key waits, hence two spaces.
  pty.type("  ");
  ASSERT_TRUE(pty.expect("scelta: "));
  pty.type("4\r");  // the graph, drawn in the terminal itself
  // No text is awaited from the drawing; the pause gives it time to appear before the key that
  // closes it.
  pty.readFor(std::chrono::milliseconds(300));
  pty.type(" ");
  ASSERT_TRUE(pty.expect("scelta: "));
  pty.type("5\r");
  ASSERT_TRUE(pty.expect("ARRIVEDERCI"));
  pty.type(" ");
  const auto status = pty.waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  // Read after the process has ended, when nothing more can be added to it.
  const std::string transcript = read(file);
  EXPECT_EQ(transcript.find('\x1b'), std::string::npos);
  for (const char c : transcript) {
    // The cast matters where char is signed: the bytes of è would be negative and fail the test. A
    // carriage return fails too, so the Enter keys sent as \r must be kept as plain line breaks.
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') << int{c};
  }
  // Prompt and typed word must share a line, as the terminal's echo showed them. Each text is
  // looked for from the start, so their order is not checked here.
  for (const char* prompt : {"\tscelta: 1\n", "\tN: 4\n", "\tn1: -1.5\n", "\tn4: 4\n", "\tn: 3\n",
                             "\tscelta: 2\n", "La media delle Varianze è", "Tabella variaze",
                             "\tscelta: 4\n", "\tscelta: 5\n", "ARRIVEDERCI E GRAZIE !!!"}) {
    EXPECT_NE(transcript.find(prompt), std::string::npos) << prompt;
  }
  EXPECT_TRUE(fs::exists(folder / "medie-con-ripetizione.csv"));
}

}  // namespace
