#pragma once

#include <sys/types.h>

#include <string>

namespace lablox {

// A file that grows at its end: made whole beside its name and renamed into place, then
// appended to. An append is one write; one that fails is cut off again, so the file always
// ends where a whole append ended and a reader never finds it otherwise.
class AppendedFile {
 public:
  explicit AppendedFile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  ~AppendedFile();
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  // Starts the file afresh with the content and keeps it open. Throws std::runtime_error
  // naming the file (as ShownName shows it) on failure.
  void Create(const std::string& content);
  // Adds the bytes at the end; throws as Create does, and the file keeps what it had.
  void Append(const std::string& bytes);
  // Whether a file is open and is still the one at the path (not removed or replaced).
  bool StillAtPath() const;

 private:
  std::string path_;
  int fd_ = -1;
  off_t size_ = 0;
};

// ReplaceFile (label_renderer.h), but the new file stays open: its descriptor.
int ReplaceFileKeptOpen(const std::string& path, const std::string& content);

}  // namespace lablox
