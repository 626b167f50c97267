#include "platform/devices/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/shown_name.h"

namespace lablox {

namespace {

void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

bool WriteAt(int fd, const void* data, std::size_t size, off_t offset) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

constexpr std::uint32_t kHeaderBytes = 44;
// WAV sizes are 32-bit; a recording stops growing before it would overflow them.
constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

}  // namespace

WavFileSink::WavFileSink(const std::string& path) {
  const auto refuse = [&](const char* reason) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw std::runtime_error("cannot write the sound file " + ShownName(path) + ": " + reason);
  };
  // Opened without blocking and without emptying it first: a FIFO with no reader, a
  // device or a terminal is refused before it can hold up the start or lose its data.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd_ < 0) refuse(errno == ENXIO ? "not an ordinary file" : std::strerror(errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0) refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) refuse("not an ordinary file");
  if (::ftruncate(fd_, 0) != 0) refuse(std::strerror(errno));
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  WriteHeader();
}

WavFileSink::~WavFileSink() {
  if (fd_ >= 0) ::close(fd_);
}

void WavFileSink::WriteHeader() {
  std::uint8_t h[kHeaderBytes];
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + data_bytes_);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, 1);  // mono
  Put32(h + 24, ToneSamples::kRate);
  Put32(h + 28, ToneSamples::kRate * 2);
  Put16(h + 32, 2);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data_bytes_);
  if (!WriteAt(fd_, h, sizeof h, 0)) failed_ = true;
}

void WavFileSink::Play(const Tone& tone) {
  if (failed_) return;
  buffer_.clear();
  samples_.Render(tone, buffer_);
  const std::size_t bytes = buffer_.size() * sizeof(std::int16_t);
  if (bytes == 0 || data_bytes_ + bytes > kMaxDataBytes) return;
  // Samples first, then the sizes that make them part of the file.
  std::vector<std::uint8_t> little(bytes);
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    Put16(&little[2 * i], static_cast<std::uint16_t>(buffer_[i]));
  }
  if (!WriteAt(fd_, little.data(), bytes, kHeaderBytes + data_bytes_)) {
    failed_ = true;
    return;
  }
  data_bytes_ += static_cast<std::uint32_t>(bytes);
  WriteHeader();
}

}  // namespace lablox
