// The command line of both real programs: with no argument the menu runs; --help, -h and
// --version answer and end; anything else is refused in one line, with nothing else done.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/case_names.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pipe_run.hpp"

namespace {

// Starts the two real programs with given arguments over pipes and compares output, error text and
// exit status with what each command line should give. The table covers single command lines, and
// its rows go through one helper that also supplies the input needed to leave the menu. The
// clear-screen sequence defined here is the sign that a menu ran: it opens the output of rows that
// expect a menu and must be absent from all the others. Separate tests cover the help text, its
// character set, output that cannot be written and the bytes of a refused word.
const std::string kClear = "\x1b[H\x1b[2J";
// The last words of the help text, so a match at the end of the output shows that the help was
// written to its end and nothing followed it.
const std::string kStatusLine = "che non si può creare.\n";

struct ArgumentCase {
  const char* name;
  // The path of the binary to start. Messages begin with the plain name "urna" or "scelta"
  // instead, which is why the rows give that name to refused().
  const char* program;
  std::vector<std::string> args;
  // Compared as a prefix, and outEnds as a suffix, so the menu's full text need not be repeated
  // here. An empty string matches any output; for such rows the search for kClear is what tells
  // that no menu ran.
  std::string outStarts;
  std::string outEnds;
  // Compared in full, unlike the output: an empty string here means that nothing at all may be
  // written to the error stream.
  std::string err;
  int status;
  friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

// Runs a program to its end with the given arguments and returns its output, errors and status.
// The locale entries replace the UTF-8 default as a whole, which is how the character set tests
// choose another encoding.
PipeResult run(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& locale = {"LC_ALL=C.UTF-8"}) {
  PipeOptions options;
  options.args = args;
  options.env = childEnvironment(locale);
  // The menu's last choice: the input a program that runs its menu ends on.
  const std::string leave = program == URNA_BINARY ? "5\n" : "4\n";
  // The choice is supplied even when no menu is expected. If an argument wrongly led to the menu,
  // the program would still find its way out, and the test would fail on the output.
  return runPiped(program, leave, options);
}

// Builds the whole line expected for a refused argument. With "urna" and "opzione sconosciuta
// '--verbose'" it gives "urna: opzione sconosciuta '--verbose'; vedi 'urna --help'." and a line
// break. Refusals with another ending, such as a missing folder, are written out in their rows.
std::string refused(const std::string& program, const std::string& what) {
  return program + ": " + what + "; vedi '" + program + " --help'.\n";
}

class CommandLine : public testing::TestWithParam<ArgumentCase> {};

TEST_P(CommandLine, AnswersOnTheRightStreamWithItsStatus) {
  const ArgumentCase& c = GetParam();
  const PipeResult result = run(c.program, c.args);
  EXPECT_TRUE(result.exitedWith(c.status)) << result.status;
  EXPECT_TRUE(result.out.starts_with(c.outStarts)) << result.out;
  EXPECT_TRUE(result.out.ends_with(c.outEnds)) << result.out;
  EXPECT_EQ(result.err, c.err);
  // Rows that expect the menu begin with kClear. For the others it may not appear anywhere, not
  // even after a correct answer, so help followed by a menu fails too.
  if (c.outStarts != kClear) {
    EXPECT_EQ(result.out.find(kClear), std::string::npos) << "the menu ran too";
  }
}

// Made a std::string so that the rows can join it to the program's name with +.
const std::string kVersion = PROGRAM_VERSION;

// The rows fix how arguments are read together. A word after --help or --version is refused with
// status 2, so the whole line has to be checked before anything is answered. After "--" even
// "--help" is a plain word, while "--" alone still runs the menu. An option's value may follow "="
// or be the next argument, and both forms count as the same option: "--esporta=a" with "--esporta
// b" is given twice. A folder that is missing or is no folder is also refused before the menu
// shows.
INSTANTIATE_TEST_SUITE_P(
    BothPrograms, CommandLine,
    testing::Values(
        ArgumentCase{"UrnaNone", URNA_BINARY, {}, kClear, "ARRIVEDERCI E GRAZIE !!!", "", 0},
        ArgumentCase{"UrnaHelp", URNA_BINARY, {"--help"}, "urna - ", kStatusLine, "", 0},
        ArgumentCase{"UrnaShortHelp", URNA_BINARY, {"-h"}, "urna - ", kStatusLine, "", 0},
        ArgumentCase{"UrnaVersion",
                     URNA_BINARY,
                     {"--version"},
                     "urna " + kVersion + "\n",
                     "urna " + kVersion + "\n",
                     "",
                     0},
        ArgumentCase{"UrnaUnknownOption",
                     URNA_BINARY,
                     {"--verbose"},
                     "",
                     "",
                     refused("urna", "opzione sconosciuta '--verbose'"),
                     2},
        ArgumentCase{"UrnaWord",
                     URNA_BINARY,
                     {"dati.txt"},
                     "",
                     "",
                     refused("urna", "argomento non previsto 'dati.txt'"),
                     2},
        ArgumentCase{
            "UrnaEndOfOptions", URNA_BINARY, {"--"}, kClear, "ARRIVEDERCI E GRAZIE !!!", "", 0},
        ArgumentCase{"UrnaWordAfterEndOfOptions",
                     URNA_BINARY,
                     {"--", "x"},
                     "",
                     "",
                     refused("urna", "argomento non previsto 'x'"),
                     2},
        ArgumentCase{"UrnaOptionAfterEndOfOptionsIsAWord",
                     URNA_BINARY,
                     {"--", "--help"},
                     "",
                     "",
                     refused("urna", "argomento non previsto '--help'"),
                     2},
        ArgumentCase{"UrnaWordAfterHelp",
                     URNA_BINARY,
                     {"--help", "extra"},
                     "",
                     "",
                     refused("urna", "argomento non previsto 'extra'"),
                     2},
        ArgumentCase{"UrnaRecordOptionsRunTheMenu",
                     URNA_BINARY,
                     {"--trascrizione=/dev/null"},
                     kClear,
                     "ARRIVEDERCI E GRAZIE !!!",
                     "",
                     0},
        ArgumentCase{"UrnaFolderMissing",
                     URNA_BINARY,
                     {"--esporta"},
                     "",
                     "",
                     "urna: l'opzione '--esporta' vuole il nome di una cartella; vedi 'urna "
                     "--help'.\n",
                     2},
        ArgumentCase{"UrnaTranscriptEmpty",
                     URNA_BINARY,
                     {"--trascrizione="},
                     "",
                     "",
                     "urna: l'opzione '--trascrizione' vuole il nome di un file; vedi 'urna "
                     "--help'.\n",
                     2},
        ArgumentCase{"UrnaFolderTwice",
                     URNA_BINARY,
                     {"--esporta=a", "--esporta", "b"},
                     "",
                     "",
                     "urna: l'opzione '--esporta' è data più di una volta; vedi 'urna --help'.\n",
                     2},
        ArgumentCase{"UrnaFolderThatIsNot",
                     URNA_BINARY,
                     {"--esporta", "/nessuna-cartella/risultati"},
                     "",
                     "",
                     "urna: la cartella '/nessuna-cartella/risultati' non esiste\n",
                     2},
        ArgumentCase{"UrnaFolderThatIsAFile",
                     URNA_BINARY,
                     {"--esporta", "/dev/null"},
                     "",
                     "",
                     "urna: '/dev/null' non è una cartella\n",
                     2},
        ArgumentCase{"UrnaWordAfterRecordOption",
                     URNA_BINARY,
                     {"--esporta", "/tmp", "dati.txt"},
                     "",
                     "",
                     refused("urna", "argomento non previsto 'dati.txt'"),
                     2},
        ArgumentCase{"SceltaNone", SCELTA_BINARY, {}, kClear, "Grazie e Arrivederci", "", 0},
        ArgumentCase{"SceltaHelp", SCELTA_BINARY, {"--help"}, "scelta - ", kStatusLine, "", 0},
        ArgumentCase{"SceltaShortHelp", SCELTA_BINARY, {"-h"}, "scelta - ", kStatusLine, "", 0},
        ArgumentCase{"SceltaVersion",
                     SCELTA_BINARY,
                     {"--version"},
                     "scelta " + kVersion + "\n",
                     "scelta " + kVersion + "\n",
                     "",
                     0},
        ArgumentCase{
            "SceltaEndOfOptions", SCELTA_BINARY, {"--"}, kClear, "Grazie e Arrivederci", "", 0},
        ArgumentCase{"SceltaUnknownOption",
                     SCELTA_BINARY,
                     {"-x"},
                     "",
                     "",
                     refused("scelta", "opzione sconosciuta '-x'"),
                     2},
        ArgumentCase{"SceltaWordAfterVersion",
                     SCELTA_BINARY,
                     {"--version", "extra"},
                     "",
                     "",
                     refused("scelta", "argomento non previsto 'extra'"),
                     2},
        ArgumentCase{"SceltaTranscriptUncreatable",
                     SCELTA_BINARY,
                     {"--trascrizione", "/nessuna-cartella/dialogo.txt"},
                     "",
                     "",
                     "scelta: impossibile creare il file '/nessuna-cartella/dialogo.txt': No such "
                     "file or directory\n",
                     2},
        ArgumentCase{"SceltaLoneDash",
                     SCELTA_BINARY,
                     {"-"},
                     "",
                     "",
                     refused("scelta", "argomento non previsto '-'"),
                     2}),
    CaseName());

// Compares whole outputs, so the short and long forms may not differ by a byte, then looks for the
// parts that both programs' help must share.
TEST(CommandLineHelp, ShortAndLongAreTheSameAndEachProgramHasItsOwn) {
  const PipeResult urna = run(URNA_BINARY, {"--help"});
  const PipeResult scelta = run(SCELTA_BINARY, {"--help"});
  EXPECT_EQ(run(URNA_BINARY, {"-h"}).out, urna.out);
  EXPECT_EQ(run(SCELTA_BINARY, {"-h"}).out, scelta.out);
  EXPECT_NE(urna.out, scelta.out);
  EXPECT_NE(urna.out.find("finestra"), std::string::npos) << "where the graph opens";
  for (const std::string& help : {urna.out, scelta.out}) {
    // Both helps go through the same checks, so the trace prints the text being searched and shows
    // which program lacks a part.
    SCOPED_TRACE(help);
    // The second part runs across a line break to require that entry 1 comes directly under the
    // sentence announcing the menu.
    for (const char* part :
         {"Uso: ", " mostra un menu numerato:\n  1  ", "Ogni dato è una parola", "--version",
          "--esporta CARTELLA", "--trascrizione FILE", "Stato di uscita: 0"}) {
      EXPECT_NE(help.find(part), std::string::npos) << part;
    }
  }
}

TEST(CommandLineHelp, FollowsTheLocalesCharacterSet) {
  const std::string utf8 = run(URNA_BINARY, {"--help"}, {"LANG=it_IT.UTF-8"}).out;
  const std::string latin1 = run(URNA_BINARY, {"--help"}, {"LANG=it_IT.ISO-8859-1"}).out;
  const std::string codePage = run(URNA_BINARY, {"--help"}, {"LANG=it_IT.IBM437"}).out;
  EXPECT_NE(utf8.find("dato \xc3\xa8 una"), std::string::npos);
  EXPECT_NE(latin1.find("dato \xe8 una"), std::string::npos);
  EXPECT_NE(codePage.find("dato \x8a una"), std::string::npos);
  // In UTF-8 the accented letters from U+00C0 to U+00FF begin with C3, so this finds one left
  // unconverted anywhere in the help, not just in the phrase above.
  EXPECT_EQ(latin1.find('\xc3'), std::string::npos);
}

// Every write to /dev/full fails for lack of space. Help and version must notice that and end with
// status 1, not report success for an answer that nobody received.
TEST(CommandLineHelp, ThatCannotBeWrittenIsAFailure) {
  // The first pair names its type, which lets the second be written as bare braces.
  for (const auto& [name, program] : {std::pair{"urna", URNA_BINARY}, {"scelta", SCELTA_BINARY}}) {
    for (const char* option : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(name) + " " + option);
      PipeOptions options;
      // The shell is there only to redirect the output. The argument after the command string
      // becomes $0, so the program's path needs no quoting of its own, and exec puts the program
      // in the shell's place, so the status is the program's. The error stream is not redirected
      // and still reaches the test.
      options.args = {"-c", std::string("exec \"$0\" ") + option + " >/dev/full", program};
      options.env = childEnvironment({"LC_ALL=C.UTF-8"});
      const PipeResult result = runPiped("/bin/sh", "", options);
      // Status 1 is for output that fails; a refused command line gives 2.
      EXPECT_TRUE(result.exitedWith(1)) << result.status;
      EXPECT_EQ(result.err,
                std::string(name) + ": impossibile scrivere l'output: No space left on device\n");
    }
  }
}

TEST(CommandLineRefusal, RepeatsTheWordAsItCame) {
  // A word typed under a Latin-1 locale comes back in its own bytes, not recoded.
  const PipeResult result = run(URNA_BINARY, {"--citt\xe0"}, {"LANG=it_IT.ISO-8859-1"});
  EXPECT_TRUE(result.exitedWith(2)) << result.status;
  // The byte E0 followed by a quote is not valid UTF-8, so the expected line is compared byte for
  // byte. A program that took the word for UTF-8 or converted it for display would change that
  // byte and fail here.
  EXPECT_EQ(result.err, refused("urna", "opzione sconosciuta '--citt\xe0'"));
}

}  // namespace
