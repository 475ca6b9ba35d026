// The shared command line: the help and version answers and the one-line refusal, and
// their writing to the process's standard output and error.
#include "arguments.hpp"

#include <cstdio>
#include <span>
#include <string>

#include "exit_status.hpp"
#include "terminal.hpp"

namespace {

// The answer to a command line that has arguments: the text for standard output, in UTF-8,
// or the refusal for standard error, which repeats the user's own words, and its status.
struct Answer {
  std::string out;
  std::string err;
  int status = kExitDone;
};

constexpr std::string_view kEntries =
    "Ogni dato è una parola: un numero in cifre, con segno e punto decimale\n"
    "facoltativi (4, -2, 0.5), di al più 9 caratteri; virgole, esponenti e\n"
    "lettere non sono accettati, e neppure .5 o 4. (si scrive 0.5 e 4). Un dato\n"
    "rifiutato viene chiesto di nuovo, quasi sempre senza messaggio. Più parole\n"
    "sulla stessa riga valgono come più dati. Dopo un risultato o un avviso il\n"
    "programma attende un tasto qualsiasi per tornare al menu.\n"
    "I valori sono tenuti in precisione singola, circa 7 cifre significative:\n"
    "33.3 appare come 33.299999, i valori da dieci milioni in su e da 0.0001 in\n"
    "giù in notazione esponenziale (1.234568e+08), e i risultati possono\n"
    "differire dalla teoria nell'ultima cifra.\n"
    "I risultati si salvano con --trascrizione o --esporta: l'output rediretto\n"
    "in un file (> FILE) riceve anche le domande e i codici che cancellano lo\n"
    "schermo.\n";

constexpr std::string_view kOptionsAndStatus =
    "Opzioni:\n"
    "  -h, --help  mostra questo aiuto ed esce\n"
    "  --version   mostra il nome del programma e la versione ed esce\n"
    "\n"
    "Stato di uscita: 0 all'uscita dal menu o alla fine dell'input;\n"
    "1 se l'output non si può scrivere (un disco pieno, una pipe chiusa);\n"
    "2 per un argomento non previsto.\n";

std::string helpText(const Usage& usage) {
  const std::string name(usage.name);
  return name + " - " + std::string(usage.summary) + "\n\nUso: " + name +
         " [-h | --help | --version]\n\nSenza argomenti, " + name + " mostra un menu numerato:\n" +
         std::string(usage.menu) + "\n" + std::string(kEntries) + "La fine dell'input (" +
         std::string(kEndOfInputKeys) + ") chiude il programma.\n" + std::string(kAccentsNote) +
         "\n" + std::string(kOptionsAndStatus);
}

std::string refusal(std::string_view program, std::string_view argument, bool option) {
  const std::string name(program);
  return name + (option ? ": opzione sconosciuta '" : ": argomento non previsto '") +
         std::string(argument) + "'; vedi '" + name + " --help'.\n";
}

// The arguments after the program's name; no answer when there are none.
std::optional<Answer> answerArguments(std::span<const char* const> arguments, const Usage& usage) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view first(arguments[0]);
  // "--" ends the options, as by the usual convention; the programs take no word after it.
  if (first == "--") {
    if (arguments.size() == 1) return std::nullopt;
    return Answer{"", refusal(usage.name, arguments[1], false), kExitBadArguments};
  }
  const bool help = first == "--help" || first == "-h";
  const bool version = first == "--version";
  if (!help && !version) {
    return Answer{"", refusal(usage.name, first, first.size() > 1 && first[0] == '-'),
                  kExitBadArguments};
  }
  // Each program takes one argument at most: a word after the option is refused too.
  if (arguments.size() > 1) {
    return Answer{"", refusal(usage.name, arguments[1], false), kExitBadArguments};
  }
  if (help) return Answer{helpText(usage), "", kExitDone};
  return Answer{std::string(usage.name) + " " + PROGRAM_VERSION + "\n", "", kExitDone};
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, const Usage& usage,
                                     Console& console) {
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                               argc > 1 ? static_cast<size_t>(argc - 1) : 0);
  std::optional<Answer> answer = answerArguments(arguments, usage);
  if (!answer) return std::nullopt;
  if (!answer->out.empty()) {
    console.write(answer->out);
    // A help that never arrived (a full disk, a closed pipe) is no success.
    return closeOutput(console, usage.name);
  }
  // A refusal repeats the user's word as it came, in the bytes it was typed in.
  std::fwrite(answer->err.data(), 1, answer->err.size(), stderr);
  std::fflush(stderr);
  return answer->status;
}
