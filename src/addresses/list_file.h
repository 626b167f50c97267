#pragma once

#include <signal.h>

#include <csignal>
#include <memory>
#include <string>

#include "addresses/list_source.h"

namespace lablox {

// The list named on the command line, readable from its start as often as it is asked: a
// file is read again; standard input ("-"), a pipe or a device is copied to a temporary
// file as it is read the first time (the file has no name, so nothing is left behind, even
// when the program is killed), and the copy is read after that.
//
// A reading stops (ListStopped) as soon as the flag is set, even while it waits for a pipe
// or a terminal that sends nothing: the signals that set the flag are held back while the
// flag is looked at, and let in only by the wait itself, so none slips in between.
struct StopFlag {
  const volatile std::sig_atomic_t* asked = nullptr;  // none: the reading is never stopped
  sigset_t signals{};
};

class ListFile {
 public:
  // Throws ListUnreadable when the list cannot be opened (no such file, a folder, ...),
  // ListStopped when the stop came while it waited for a FIFO's writer.
  explicit ListFile(const std::string& name, StopFlag stop = {});
  ~ListFile();
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  // How messages name the list: the path as given, or "stdin".
  const std::string& DisplayName() const { return display_name_; }

  // The bytes from the start. The first reading of standard input must have reached its
  // end before the second begins.
  std::unique_ptr<ListSource> Open();

 private:
  class FirstReading;
  class Rereading;
  StopFlag stop_;
  std::string display_name_;
  int fd_ = -1;     // the list itself
  int spool_ = -1;  // the copy, for input that cannot be read twice
  bool read_once_ = false;
};

}  // namespace lablox
