#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

namespace lablox {

// What a run of lablox takes from its process, handed in so that a run can be made
// without one: the variables it reads, the current folder and the standard streams.
// What stays the process's own: the signals a list run watches, the real terminal and
// audio device of a session, standard input as a list ("-"), and file names on the
// command line, which name files from the process's current folder.
struct LabloxEnvironment {
  // Nothing set, no descriptor.
  LabloxEnvironment(std::ostream& out_stream, std::ostream& err_stream,
                    std::filesystem::path current_folder)
      : out(out_stream), err(err_stream), folder(std::move(current_folder)) {}

  std::ostream& out;
  std::ostream& err;
  // The folder RETADDRS.TXT is looked for in first.
  std::filesystem::path folder;
  // The variables read; nullopt when one is not set.
  std::optional<std::string> xdg_config_home;
  std::optional<std::string> home;
  std::optional<std::string> xdg_data_home;
  std::optional<std::string> no_color;
  std::optional<std::string> escdelay;
  // A test hook: a FIFO a list run waits on between its check and its second reading.
  std::optional<std::string> between_reads;
  // Standard error's descriptor, for the list run's progress bar and the pause after the
  // notice of a missing return address when it is a terminal; -1 for neither.
  int err_fd = -1;
};

// A variable as the C library gives it: null when it is not set.
const char* Variable(const std::optional<std::string>& value);

// The process's own: its environment, its current folder ("." when that is unknown),
// std::cout and std::cerr.
LabloxEnvironment ProcessEnvironment();

}  // namespace lablox
