// A run with its record: what the options ask for is opened before the menu, and what could
// not be written is told after it.
#include "common/results/recorded_run.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "common/program/exit_status.hpp"
#include "common/results/results_folder.hpp"
#include "common/results/results_host.hpp"
#include "common/results/transcript.hpp"

namespace {

std::string reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Closes the transcript on the path where a write to it has already failed. The result of fclose
// is lost here, so the path without a failure closes the file by hand.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int runRecorded(DrawingConsole& console, const RecordOptions& options, std::string_view program,
                const RecordedMenu& menu) {
  std::unique_ptr<FolderSink> folder;
  if (options.folder) {
    const std::filesystem::path path = pathOf(*options.folder);
    // The folder is tried before the transcript is created, so a bad folder ends the run without
    // emptying an older transcript of the same name.
    if (const auto problem = folderProblem(path, options.folder->typed)) {
      tellFailure(program, *problem);
      return kExitBadArguments;
    }
    folder = std::make_unique<FolderSink>(path, options.folder->typed);
  }
  std::unique_ptr<std::FILE, FileCloser> file;
  if (options.transcript) {
    // Cleared first, so that a failure that sets no errno is told as EIO and not with a number
    // left from an earlier call.
    errno = 0;
    file.reset(createFile(pathOf(*options.transcript)));
    if (!file) {
      tellFailure(program, "impossibile creare il file '" + options.transcript->typed +
                               "': " + reason(errno != 0 ? errno : EIO));
      return kExitBadArguments;
    }
  }
  // The host is asked only when there is no folder. If it gives nothing either, the menu gets a
  // null sink and takes no record.
  const std::unique_ptr<ResultsSink> host = folder ? nullptr : openHostResults();
  ResultsSink* const sink = folder ? folder.get() : host.get();

  int status = kExitDone;
  std::optional<int> transcriptFailure;
  if (file) {
    TranscriptConsole transcript(console, file.get());
    status = menu(transcript, sink);
    transcriptFailure = transcript.failure();
    errno = 0;
    // Text still buffered may fail only at the close, so its result counts too. release() keeps
    // the deleter from closing the file a second time.
    if (!transcriptFailure && std::fclose(file.release()) != 0) {
      transcriptFailure = errno != 0 ? errno : EIO;
    }
  } else {
    status = menu(console, sink);
  }
  if (transcriptFailure) {
    tellFailure(program, "impossibile scrivere il file '" + options.transcript->typed +
                             "': " + reason(*transcriptFailure));
  }
  if (folder && folder->failure()) tellFailure(program, *folder->failure());
  const bool failed = transcriptFailure || (folder && folder->failure());
  // A status other than kExitDone from the menu is kept even when a file has failed.
  return failed && status == kExitDone ? kExitUnwritten : status;
}
