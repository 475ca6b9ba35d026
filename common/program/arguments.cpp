// The shared command line: the help and version answers, the record's options and the
// one-line refusal, and their writing to the process's standard output and error.
#include "common/program/arguments.hpp"

#include <cstdio>
#include <span>
#include <string>

#include "common/console/terminal.hpp"
#include "common/program/exit_status.hpp"

namespace {

// The answer to a command line that has arguments: the text for standard output, in UTF-8,
// or the refusal for standard error, which repeats the user's own words, and its status.
struct Answer {
  std::string out;
  std::string err;
  int status = kExitDone;
};

// The record's options: the option, and what its value names in the refusal of a missing one.
struct RecordOption {
  std::string_view name;
  std::string_view value;
  std::optional<NamedPath> RecordOptions::*field;
};
constexpr RecordOption kRecordOptions[] = {
    {"--esporta", "il nome di una cartella", &RecordOptions::folder},
    {"--trascrizione", "il nome di un file", &RecordOptions::transcript},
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
    "  -h, --help           mostra questo aiuto ed esce\n"
    "  --version            mostra il nome del programma e la versione ed esce\n"
    "  --esporta CARTELLA   alla fine di ogni scelta scrive i suoi risultati in\n"
    "                       file CSV nella CARTELLA, che deve esistere (UTF-8,\n"
    "                       ';' fra i campi, virgola decimale); un file con lo\n"
    "                       stesso nome è sostituito\n"
    "  --trascrizione FILE  scrive nel FILE il dialogo come appare sullo schermo:\n"
    "                       domande, parole scritte e risultati, senza codici di\n"
    "                       controllo (un FILE che esiste è sostituito)\n"
    "\n"
    "Stato di uscita: 0 all'uscita dal menu o alla fine dell'input;\n"
    "1 se l'output o un file dei risultati non si può scrivere (un disco pieno,\n"
    "una pipe chiusa);\n"
    "2 per un argomento non previsto, una CARTELLA che non si può usare o un FILE\n"
    "che non si può creare.\n";

std::string helpText(const Usage& usage) {
  const std::string name(usage.name);
  return name + " - " + std::string(usage.summary) + "\n\nUso: " + name +
         " [--esporta CARTELLA] [--trascrizione FILE]\n     " + name +
         " -h | --help | --version\n\n" + name + " mostra un menu numerato:\n" +
         std::string(usage.menu) + std::string(usage.platform) + "\n" + std::string(kEntries) +
         "La fine dell'input (" + std::string(kEndOfInputKeys) + ") chiude il programma.\n" +
         std::string(kAccentsNote) + "\n" + std::string(kOptionsAndStatus);
}

std::string refusal(std::string_view program, std::string_view argument, bool option) {
  const std::string name(program);
  return name + (option ? ": opzione sconosciuta '" : ": argomento non previsto '") +
         std::string(argument) + "'; vedi '" + name + " --help'.\n";
}

std::string missingValue(std::string_view program, const RecordOption& option) {
  const std::string name(program);
  return name + ": l'opzione '" + std::string(option.name) + "' vuole " +
         std::string(option.value) + "; vedi '" + name + " --help'.\n";
}

std::string repeated(std::string_view program, std::string_view option) {
  const std::string name(program);
  return name + ": l'opzione '" + std::string(option) + "' è data più di una volta; vedi '" + name +
         " --help'.\n";
}

// The record's options, each at most once, its value the next word or after '='. `first` is
// the index on the command line of arguments[0].
std::optional<Answer> readRecordOptions(std::span<const char* const> arguments, int first,
                                        std::string_view program, RecordOptions& record) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word(arguments[i]);
    const RecordOption* option = nullptr;
    std::optional<std::string_view> value;
    for (const RecordOption& o : kRecordOptions) {
      if (word == o.name) {
        option = &o;
      } else if (word.starts_with(o.name) && word.size() > o.name.size() &&
                 word[o.name.size()] == '=') {
        option = &o;
        value = word.substr(o.name.size() + 1);
      }
    }
    if (option == nullptr) {
      // "--" ends the options, as by the usual convention; the programs take no word after it.
      if (word == "--") {
        if (i + 1 == arguments.size()) return std::nullopt;
        return Answer{"", refusal(program, arguments[i + 1], false), kExitBadArguments};
      }
      return Answer{"", refusal(program, word, word.size() > 1 && word[0] == '-'),
                    kExitBadArguments};
    }
    int index = first + static_cast<int>(i);
    const bool afterSign = value.has_value();
    if (!value && i + 1 < arguments.size()) {
      value = arguments[++i];
      ++index;
    }
    if (!value || value->empty()) {
      return Answer{"", missingValue(program, *option), kExitBadArguments};
    }
    std::optional<NamedPath>& field = record.*(option->field);
    if (field) return Answer{"", repeated(program, option->name), kExitBadArguments};
    field = NamedPath{std::string(*value), index, afterSign};
  }
  return std::nullopt;
}

// The arguments after the program's name; no answer when the menu is to run.
std::optional<Answer> answerArguments(std::span<const char* const> arguments, const Usage& usage,
                                      RecordOptions& record) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view first(arguments[0]);
  const bool help = first == "--help" || first == "-h";
  const bool version = first == "--version";
  if (!help && !version) return readRecordOptions(arguments, 1, usage.name, record);
  // The help and the version take no other argument: a word after the option is refused.
  if (arguments.size() > 1) {
    return Answer{"", refusal(usage.name, arguments[1], false), kExitBadArguments};
  }
  if (help) return Answer{helpText(usage), "", kExitDone};
  return Answer{std::string(usage.name) + " " + PROGRAM_VERSION + "\n", "", kExitDone};
}

}  // namespace

CommandLine answerCommandLine(int argc, const char* const* argv, const Usage& usage,
                              Console& console) {
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                               argc > 1 ? static_cast<size_t>(argc - 1) : 0);
  CommandLine line;
  std::optional<Answer> answer = answerArguments(arguments, usage, line.record);
  if (!answer) return line;
  line.record = {};
  if (!answer->out.empty()) {
    console.write(answer->out);
    // A help that never arrived (a full disk, a closed pipe) is no success.
    line.status = closeOutput(console, usage.name);
    return line;
  }
  // A refusal repeats the user's word as it came, in the bytes it was typed in.
  std::fwrite(answer->err.data(), 1, answer->err.size(), stderr);
  std::fflush(stderr);
  line.status = answer->status;
  return line;
}
