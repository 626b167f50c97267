/*
 * Gives a test a scratch directory that the constructor creates empty and the destructor deletes
 * with its contents, plus helpers that read and write whole files by name inside it.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lablox::test {

// A fresh folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    static int count = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the folders of one process that share a tag.
    path_ = std::filesystem::temp_directory_path() /
            ("lablox-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    // Process ids get reused, so a folder left by a killed run can have this very name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code form reports a failed removal in ec instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace lablox::test
