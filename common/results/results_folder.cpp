// The folder's files: created under a temporary name, written, closed and renamed; a
// failure is kept for the end of the run and the file's remains taken away.
#include "common/results/results_folder.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

namespace {

std::string reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The name of a file of the folder as the messages show it.
std::string shownIn(std::string_view folder, std::string_view name) {
  std::string shown(folder);
  // On POSIX "dati" and "a.csv" give "dati/a.csv", while "dati/" gets no second separator and an
  // empty folder leaves the name alone.
  if (!shown.empty() && shown.back() != '/' && shown.back() != '\\') {
    shown += static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return shown + std::string(name);
}

std::filesystem::path withSuffix(std::filesystem::path path, std::string_view suffix) {
  // += joins without a separator, where / would start a new component: "a.csv" becomes "a.csv.tmp"
  // in the same folder.
  path += utf8Path(suffix);
  return path;
}

}  // namespace

std::filesystem::path utf8Path(std::string_view name) {
  // A path made from char8_t text is read as UTF-8 on every platform; plain char text would be
  // read in the native narrow encoding on Windows.
  std::u8string text(name.size(), u8'\0');
  for (size_t i = 0; i < name.size(); ++i) text[i] = static_cast<char8_t>(name[i]);
  return std::filesystem::path(text);
}

std::FILE* createFile(const std::filesystem::path& path) {
#ifdef _WIN32
  // The path's own characters are wide on Windows, hence the wide call. Binary mode keeps line
  // ends as the caller wrote them.
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

std::optional<std::string> folderProblem(const std::filesystem::path& folder,
                                         std::string_view shown) {
  const std::string name(shown);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (!std::filesystem::exists(status)) return "la cartella '" + name + "' non esiste";
  if (!std::filesystem::is_directory(status)) return "'" + name + "' non è una cartella";
  // Whether a file can be made there is told only by making one.
  const std::filesystem::path probe = folder / utf8Path(".prova-di-scrittura.tmp");
  std::FILE* const file = createFile(probe);
  if (file == nullptr) {
    return "impossibile scrivere nella cartella '" + name + "': " + reason(errno);
  }
  std::fclose(file);
  std::filesystem::remove(probe, ec);
  return std::nullopt;
}

FolderSink::FolderSink(std::filesystem::path folder, std::string shown)
    : folder_(std::move(folder)), shown_(std::move(shown)) {}

FolderSink::~FolderSink() {
  abandon();
}

// Only the first failure is kept. The message uses name_, so this must run before another begin()
// changes it; afterwards file_ is null and the rest of this file's pieces are ignored.
void FolderSink::fail(int error) {
  if (!failure_) {
    failure_ = "impossibile scrivere il file '" + shownIn(shown_, name_) + "': " + reason(error);
  }
  abandon();
}

// Drops the file under way, if there is one. It is closed before it is removed, since Windows may
// refuse to remove an open file; the file under the final name is untouched.
void FolderSink::abandon() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);
}

void FolderSink::begin(std::string_view fileName) {
  // Must come before temporary_ changes, because the unfinished file is removed by that path.
  abandon();
  name_ = fileName;
  temporary_ = withSuffix(folder_ / utf8Path(fileName), ".tmp");
  errno = 0;
  file_ = createFile(temporary_);
  if (file_ == nullptr) fail(errno != 0 ? errno : EIO);
}

void FolderSink::add(std::string_view text) {
  if (file_ == nullptr) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    fail(errno != 0 ? errno : EIO);
}

void FolderSink::end() {
  if (file_ == nullptr) return;
  errno = 0;
  // Flushed while file_ is still set, so that fail() can close the file and remove it.
  const bool flushed = std::fflush(file_) == 0;
  const int error = errno != 0 ? errno : EIO;
  if (!flushed) {
    fail(error);
    return;
  }
  std::FILE* const file = file_;
  // fclose ends the stream even when it fails, so the member is cleared first and nothing closes
  // it again.
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    fail(errno != 0 ? errno : EIO);
    return;
  }
  std::error_code ec;
  // Done only after a successful close, and replaces an older file of that name. The error comes
  // in ec and not in errno, so the message is built here instead of in fail().
  std::filesystem::rename(temporary_, folder_ / utf8Path(name_), ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    if (!failure_) {
      failure_ = "impossibile scrivere il file '" + shownIn(shown_, name_) + "': " + ec.message();
    }
  }
}

void FolderSink::discard(std::string_view fileName) {
  // The file under way is dropped whatever its name, not only when it is the one discarded.
  abandon();
  std::error_code ec;
  std::filesystem::remove(folder_ / utf8Path(fileName), ec);
  // Removing a file that does not exist sets no error, so discarding one never written is not a
  // failure.
  if (ec && !failure_) {
    failure_ = "impossibile togliere il file '" + shownIn(shown_, fileName) + "': " + ec.message();
  }
}
