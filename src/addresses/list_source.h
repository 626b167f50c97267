#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace lablox {

// A list of addresses as bytes, read from its start: a file, standard input, or a test's
// text. The readers of the list formats take it piece by piece, so a list of any length
// needs no more memory than one piece.
class ListSource {
 public:
  virtual ~ListSource() = default;
  // Up to size bytes into buffer; 0 at the end. Throws ListUnreadable when the bytes
  // cannot be read.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// The list cannot be read at all (an I/O error, a file gone); the message says why.
struct ListUnreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The user asked the run to end while the list was being read: the reading stops where
// it is, in the middle of a record or of a wait for the list's next bytes.
struct ListStopped : std::runtime_error {
  ListStopped() : std::runtime_error("stopped") {}
};

// A list held in memory, for lists made by the program and for tests.
class TextListSource : public ListSource {
 public:
  explicit TextListSource(std::string text) : text_(std::move(text)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, text_.size() - at_);
    text_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace lablox
