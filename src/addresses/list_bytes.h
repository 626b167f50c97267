#pragma once

#include <array>
#include <cstddef>

#include "addresses/address_record.h"
#include "addresses/list_source.h"

namespace lablox {

// A list's bytes one at a time, a piece read at a time, with the line each byte is on. A
// UTF-8 byte-order mark at the start is passed over. Lines end at LF, CR LF or a lone CR.
// A record of more than kMostRecordBytes (a file that is no list, /dev/zero, a quote never
// closed in a huge file) ends the reading with a ListError at the line it began on, rather
// than a reading without end.
class ListBytes {
 public:
  static constexpr int kEnd = -1;
  // Room for any address with a vCard's photo beside it.
  static constexpr std::size_t kMostRecordBytes = std::size_t{16} << 20;

  explicit ListBytes(ListSource& source) : source_(source) {
    if (Peek() == 0xEF && Peek(1) == 0xBB && Peek(2) == 0xBF) at_ += 3;
  }

  // The byte at hand (0 to 255) or kEnd; and the one n further on.
  int Peek(std::size_t n = 0) {
    if (at_ + n >= size_ && !Fill(n + 1)) return kEnd;
    return static_cast<unsigned char>(buffer_[at_ + n]);
  }
  // Takes the byte at hand; a line end (LF, CR LF, lone CR) comes out as one '\n'.
  int Get() {
    const int c = Peek();
    if (c == kEnd) return kEnd;
    if (++record_bytes_ > kMostRecordBytes) {
      throw ListError(record_line_,
                      "more than 16 MB without the end of a record: is it a list of addresses?");
    }
    ++at_;
    if (c == '\r') {
      if (Peek() == '\n') ++at_;
      ++line_;
      return '\n';
    }
    if (c == '\n') ++line_;
    return c;
  }
  // The line the byte at hand is on, from 1.
  long Line() const { return line_; }
  // A record begins at the byte at hand: its bytes are counted from here.
  void StartRecord() {
    record_bytes_ = 0;
    record_line_ = line_;
  }

 private:
  // Keeps the unread bytes and reads more, until at least wanted are at hand or the end.
  bool Fill(std::size_t wanted) {
    if (at_ > 0) {
      for (std::size_t i = at_; i < size_; ++i) buffer_[i - at_] = buffer_[i];
      size_ -= at_;
      at_ = 0;
    }
    while (size_ < wanted && !ended_) {
      const std::size_t n = source_.Read(buffer_.data() + size_, buffer_.size() - size_);
      if (n == 0) ended_ = true;
      size_ += n;
    }
    return size_ >= wanted;
  }

  ListSource& source_;
  std::array<char, 1 << 16> buffer_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  bool ended_ = false;
  long line_ = 1;
  std::size_t record_bytes_ = 0;
  long record_line_ = 1;
};

}  // namespace lablox
