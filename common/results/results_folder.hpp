// The record's files in a folder (--esporta): each file written under a temporary name and
// then renamed over the old one, so that a file of the folder is always whole.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/results/results_sink.hpp"

// Why the folder cannot take the record (it does not exist, is no folder, or a file cannot be
// created in it), in one line without the program's name; none when it can. `shown` is its
// name as the user typed it.
std::optional<std::string> folderProblem(const std::filesystem::path& folder,
                                         std::string_view shown);

// The file system's path of a UTF-8 file name.
std::filesystem::path utf8Path(std::string_view name);

// A new file for writing, replacing one of that name; null (errno tells why) when it cannot.
std::FILE* createFile(const std::filesystem::path& path);

class FolderSink final : public ResultsSink {
 public:
  FolderSink(std::filesystem::path folder, std::string shown);
  ~FolderSink() override;
  FolderSink(const FolderSink&) = delete;
  FolderSink& operator=(const FolderSink&) = delete;

  void begin(std::string_view fileName) override;
  void add(std::string_view text) override;
  void end() override;
  void discard(std::string_view fileName) override;

  // The first file that could not be written and why, in one line without the program's
  // name; none while every file has been.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void fail(int error);
  void abandon();

  std::filesystem::path folder_;
  std::string shown_;
  std::string name_;  // the file being written
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  std::optional<std::string> failure_;
};
