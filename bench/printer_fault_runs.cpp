// Runs of 99 labels against printers that fail for real: the built program in a
// pseudo-terminal for each path and socket fault, and the program in-process (its socket
// port given a resolver that never answers) for the host lookup. Each session prints 99
// labels and then 99 more of the same address (so that a socket that stops reading is full
// before the second run ends). For each: how long each run took (from the alignment
// prompt's key to the continue prompt), and what the printer received, matched against
// the program's output steps: whole steps, steps taken in part, steps not received, and
// whether they came in order with none doubled.
//
//   build/bench/printer_fault_runs [LABLOX_BINARY [NAME]]    ("" for the built one)
//
// NAME picks the faults whose name has it ("socket", "device"); the file run always goes,
// as the check that the built program sends the steps the bench expects.
//
// It fails (status 1) when something it needs is missing or a run goes wrong.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "label_runs.h"
#include "platform/devices/socket_printer.h"
#include "support/headless_pc.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::bench {
namespace {

namespace fs = std::filesystem;

// --- The session: the same keys for the built program and for the in-process one. -----

constexpr std::string_view kInitialise = "\x1B@";

// Passes steps on with the time each ended; a rearm is an event too.
class TimedPort : public PrinterPort {
 public:
  struct Event {
    double at;
    std::string step;
    bool rearm;
    std::size_t accepted;
  };
  explicit TimedPort(PrinterPort& next) : next_(next) {}
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    const PrinterStatus status = next_.Take(bytes, accepted);
    events.push_back({Now(), std::string(bytes.begin(), bytes.end()), false, accepted});
    return status;
  }
  void Rearm() override {
    events.push_back({Now(), "", true, 0});
    next_.Rearm();
  }
  std::vector<Event> events;

 private:
  PrinterPort& next_;
};

// The session on the headless machine, up to the menu after the run.
void RunHeadless(PrinterPort& port, const fs::path& folder) {
  HeadlessBackend backend;
  ToneRecorder tones;
  Machine machine(MachineParts{backend, port, tones, folder, "", 1});
  Program program(machine);
  const auto type = [&](std::string_view text) {
    for (char c : text) backend.AddKey(Key::Char(static_cast<std::uint8_t>(c)));
  };
  type("\r");
  type(kForm);
  // The quantity, the alignment prompt's key; Y for 99 more of the same; Esc to the menu.
  type("99 Y\r \x1B");
  try {
    RunProgram(program);
  } catch (const ScriptEnded&) {
  }
}

// The program's output steps for the session, the closing credits' reset included.
std::vector<std::string> ExpectedSteps(const fs::path& folder) {
  CapturePrinter capture;
  TimedPort port(capture);
  RunHeadless(port, folder);
  std::vector<std::string> steps;
  for (const auto& e : port.events) {
    if (!e.rearm) steps.push_back(e.step);
  }
  steps.emplace_back(kInitialise);
  return steps;
}

// --- What arrived, against the steps. -------------------------------------------------

struct Received {
  std::size_t bytes = 0;
  std::size_t whole = 0;    // steps that arrived whole
  std::size_t partial = 0;  // steps of which only a beginning arrived
  std::size_t missing = 0;  // steps that did not arrive
  bool in_order = true;     // every byte is part of a step, the steps in order, none twice
  std::string note;
};

// Reads the stream as the steps in order, each whole, or cut short (the printer went away
// or stopped in its middle), or not at all.
Received Match(const std::vector<std::string>& steps, const std::string& r) {
  Received m;
  m.bytes = r.size();
  const std::size_t n = steps.size();
  const auto whole_at = [&](std::size_t at, std::size_t j) {
    return j < n && r.compare(at, steps[j].size(), steps[j]) == 0 &&
           at + steps[j].size() <= r.size();
  };
  // Whether the stream goes on from at with steps j, j+1, ... for a few steps or to its end.
  const auto goes_on = [&](std::size_t at, std::size_t j) {
    for (int k = 0; k < 4; ++k, ++j) {
      if (at == r.size()) return true;
      if (!whole_at(at, j)) return false;
      at += steps[j].size();
    }
    return true;
  };
  std::size_t p = 0, i = 0;
  while (p < r.size()) {
    if (whole_at(p, i)) {
      p += steps[i++].size();
      ++m.whole;
      continue;
    }
    std::size_t j = i + 1;
    while (j < n && !goes_on(p, j)) ++j;
    if (j < n) {  // steps i .. j-1 did not arrive
      m.missing += j - i;
      i = j;
      continue;
    }
    // The beginning of step i, then later steps or the end of the stream.
    std::size_t k = 0;
    while (i < n && k < steps[i].size() && p + k < r.size() && r[p + k] == steps[i][k]) ++k;
    j = i + 1;
    while (k > 0 && j < n && !goes_on(p + k, j)) ++j;
    if (k > 0 && (p + k == r.size() || j < n)) {
      ++m.partial;
      m.missing += j - i - 1;
      p += k;
      i = p == r.size() ? i + 1 : j;
      continue;
    }
    m.in_order = false;
    m.note = "bytes at offset " + std::to_string(p) + " are no step in order";
    return m;
  }
  m.missing += n - i;
  return m;
}

// --- The printers. ------------------------------------------------------------------------

// Reads a printer's end on a thread of its own. At the cut it hangs up (closes its end),
// stops reading, or goes on, as the fault says. Stopped, it takes in what the printer still
// sends and ends.
class Reader {
 public:
  enum class AtCut { kGoOn, kClose, kStopReading };
  Reader(int fd, std::size_t cut, AtCut at_cut) : fd_(fd), cut_(cut), at_cut_(at_cut) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) Fail("no pipe");
    thread_ = std::thread([this] { Run(); });
  }
  ~Reader() {
    Stop();
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Waits for the reader to hang up at the cut; what it read.
  std::string Join() {
    if (thread_.joinable()) thread_.join();
    return got_;
  }
  // The program has ended: reads what is left; everything read.
  std::string Stop() {
    if (thread_.joinable()) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t w = ::write(wake_[1], &byte, 1);
      thread_.join();
    }
    return got_;
  }

 private:
  void Run() {
    std::string buf(1 << 16, '\0');
    bool stopped = false;
    for (;;) {
      pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (!stopped && got_.size() >= cut_ && at_cut_ == AtCut::kStopReading) {
        // The printer has stopped reading: nothing more until the program has ended.
        ::poll(&p[1], 1, -1);
        stopped = true;
        continue;
      }
      // Stopped, the printer's end is read until it has been quiet for half a second.
      const int ready = ::poll(p, stopped ? 1 : 2, stopped ? 500 : -1);
      if (ready <= 0) break;
      if (!stopped && (p[1].revents & POLLIN)) {
        stopped = true;
        continue;
      }
      if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fd_, buf.data(), buf.size());
      if (n < 0 && errno == EAGAIN) continue;
      if (n <= 0) break;
      got_.append(buf, 0, static_cast<std::size_t>(n));
      if (!stopped && got_.size() >= cut_ && at_cut_ == AtCut::kClose) break;
    }
    if (at_cut_ == AtCut::kClose) ::close(fd_);
  }

  int fd_;
  std::size_t cut_;
  AtCut at_cut_;
  int wake_[2] = {-1, -1};
  std::string got_;
  std::thread thread_;
};

// A network printer on a loopback port, small buffers optional.
class SocketPrinter {
 public:
  explicit SocketPrinter(bool small_buffers) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (small_buffers) {
      int mss = 536, size = 2048;
      ::setsockopt(fd_, IPPROTO_TCP, TCP_MAXSEG, &mss, sizeof mss);
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0) {
      Fail("cannot listen on a loopback port");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SocketPrinter() { ::close(fd_); }
  std::string Target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // The next caller, or -1 after the wait.
  int Accept(int wait_ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct Outcome {
  Times times;
  std::optional<std::string> received;  // nothing: no printer there to receive
  std::string timeout = "10";
};

void Print(const std::string& name, const Outcome& o, const std::vector<std::string>& steps) {
  std::printf("%-34s %4s %7.2f %7.2f %7.2f %7.2f %4d", name.c_str(), o.timeout.c_str(),
              o.times.menu, o.times.run[0], o.times.run[1], o.times.quit, o.times.status);
  if (!o.received) {
    std::printf("   (nothing can receive)\n");
    return;
  }
  const Received m = Match(steps, *o.received);
  std::printf(" %7zu %5zu/%zu %4zu %7zu  %s %s\n", m.bytes, m.whole, steps.size(), m.partial,
              m.missing, m.in_order ? "yes" : "NO", m.note.c_str());
}

// A network printer that reads nothing: its small buffers and the program's fill, and
// then it is stuck. What it holds is read once the program has ended.
Outcome StopsReadingRun(const std::string& lablox, const fs::path& folder,
                        const std::string& seconds) {
  SocketPrinter printer(true);
  int peer = -1;
  std::unique_ptr<Reader> reader;
  std::thread accept([&] {
    peer = printer.Accept(60000);
    if (peer >= 0) reader = std::make_unique<Reader>(peer, 0, Reader::AtCut::kStopReading);
  });
  Outcome o;
  o.timeout = seconds;
  o.times = RunBuilt(lablox, folder, {"--printer", printer.Target(), "--printer-timeout", seconds});
  accept.join();
  if (reader) o.received = reader->Stop();
  reader.reset();
  if (peer >= 0) ::close(peer);
  return o;
}

// A device: a pseudo-terminal (raw, so that it passes bytes as they are). At the cut its
// other side closes, as a USB printer that is unplugged, or stops reading, as a printer
// that is stuck. The slave stays open here to the end, so that the master reads without
// error before the program opens it, and its number is not given to another terminal.
Outcome DeviceRun(const std::string& lablox, const fs::path& folder, std::size_t cut,
                  bool vanishes) {
  int master = -1, slave = -1;
  char name[128] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) Fail("no pseudo-terminal");
  // Not the program's to inherit: its master would never close.
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  Outcome o;
  {
    Reader reader(master, cut, vanishes ? Reader::AtCut::kClose : Reader::AtCut::kStopReading);
    o.times = RunBuilt(lablox, folder, {"--printer", name});
    o.received = reader.Stop();
  }
  if (!vanishes) ::close(master);
  ::close(slave);
  return o;
}

// --- The in-process run against a resolver that never answers. ----------------------------

// In a child process, so that its end, with the lookup's thread still blocked, is timed
// too. The child reports its figures on a pipe.
void RunNeverAnswering(const fs::path& folder, double timeout) {
  int report[2];
  if (::pipe(report) != 0) Fail("no pipe");
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) Fail("cannot fork");
  if (child == 0) {
    ::close(report[0]);
    auto blocked = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    std::atomic<int> calls = 0;
    Resolver never = [blocked, &calls](const char*, const char*, const addrinfo*, addrinfo**) {
      ++calls;
      std::unique_lock lock(blocked->first);
      blocked->second.wait(lock, [] { return false; });
      return EAI_AGAIN;
    };
    SocketPrinterPort socket("printer.invalid", "9100", timeout, never);
    TimedPort port(socket);
    const double start = Now();
    RunHeadless(port, folder);
    const double end = Now();
    // The menu: the first rearm. A run: from the rearm before its labels (the alignment
    // prompt's key) to its last form feed.
    double menu = -1, rearmed = start;
    std::vector<std::pair<double, double>> runs;  // start, end
    bool in_run = false;
    std::size_t steps = 0, accepted = 0;
    for (const auto& e : port.events) {
      if (e.rearm) {
        if (menu < 0) menu = e.at - start;
        rearmed = e.at;
        in_run = false;
        continue;
      }
      ++steps;
      accepted += e.accepted;
      if (e.step != "\x0C\r\n") continue;
      if (!in_run) runs.emplace_back(rearmed, e.at);
      in_run = true;
      runs.back().second = e.at;
    }
    if (runs.size() != 2) std::exit(3);
    // The steps that waited (the others went at once).
    std::string waits;
    double last = start;
    std::size_t step = 0;
    for (const auto& e : port.events) {
      if (!e.rearm) ++step;
      if (!e.rearm && e.at - last > 0.5) {
        char wait[64];
        std::snprintf(wait, sizeof wait, " #%zu:%.1fs", step, e.at - last);
        waits += wait;
      }
      last = e.at;
    }
    char line[1024];
    std::snprintf(line, sizeof line, "%.2f %.2f %.2f %.2f %zu %zu %d %.6f%s\n", menu,
                  runs[0].second - runs[0].first, runs[1].second - runs[1].first, end - start,
                  steps, accepted, calls.load(), Now(), waits.c_str());
    [[maybe_unused]] const ssize_t w = ::write(report[1], line, std::strlen(line));
    ::close(report[1]);
    std::exit(0);  // the lookup's thread is still blocked
  }
  ::close(report[1]);
  std::string line;
  char buf[256];
  for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) {
    line.append(buf, static_cast<std::size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const double reaped = Now();
  double menu = 0, run[2] = {0, 0}, total = 0, reported = 0;
  std::size_t steps = 0, accepted = 0;
  int calls = 0, used = 0;
  if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %zu %zu %d %lf%n", &menu, &run[0], &run[1], &total,
                  &steps, &accepted, &calls, &reported, &used) != 8) {
    Fail("the in-process run reported nothing");
  }
  std::string waits = line.substr(static_cast<std::size_t>(used));
  if (!waits.empty() && waits.back() == '\n') waits.pop_back();
  std::printf(
      "%-34s %4.0f %7.2f %7.2f %7.2f %7.3f %4d %7zu %5d/%zu   resolver calls %d; "
      "session %.2f s; steps that waited:%s\n",
      "resolver that never answers", timeout, menu, run[0], run[1], reaped - reported,
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), accepted, 0, steps, calls,
      total, waits.c_str());
}

}  // namespace
}  // namespace lablox::bench

int main(int argc, char** argv) {
  using namespace lablox;
  using namespace lablox::bench;
  const std::string lablox = argc > 1 && *argv[1] ? argv[1] : LABLOX_BINARY;
  const std::string only = argc > 2 ? argv[2] : "";  // runs the faults whose name has it
  if (::access(lablox.c_str(), X_OK) != 0) Fail("no program to run at " + lablox);
  struct stat st {};
  if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode)) Fail("no /dev/full");

  test::TempFolder folder("fault-runs");
  folder.Write("RETADDRS.TXT", ReturnAddressFile());
  const std::vector<std::string> steps = ExpectedSteps(folder.path());
  std::string expected;
  for (const auto& s : steps) expected += s;
  const auto wanted = [&](const std::string& name) { return name.find(only) != std::string::npos; };

  std::printf("%zu steps, %zu bytes for the session (two runs of 99 labels)\n\n", steps.size(),
              expected.size());
  std::printf("%-34s %4s %7s %7s %7s %7s %4s %7s %10s %4s %7s  %s\n", "printer", "tmo", "menu s",
              "run1 s", "run2 s", "end s", "exit", "bytes", "whole", "part", "missing", "in order");
  // The in-process run first, before this process has threads of its own.
  if (wanted("resolver that never answers")) RunNeverAnswering(folder.path(), 10);
  {
    // The baseline, always: a file, and the check that the steps are the program's.
    Outcome o;
    o.times = RunBuilt(lablox, folder.path(), {"--printer", "good.out"});
    o.received = folder.Read("good.out");
    if (*o.received != expected) Fail("the built program's stream is not the session's steps");
    Print("file (no fault)", o, steps);
  }

  const std::string timeout = "--printer-timeout";
  const std::size_t third = expected.size() / 3;
  struct Fault {
    std::string name;
    std::function<Outcome()> run;
  };
  const std::vector<Fault> faults = {
      {"full disk (/dev/full)",
       [&] {
         Outcome o;
         o.times = RunBuilt(lablox, folder.path(), {"--printer", "/dev/full"});
         return o;
       }},
      {"FIFO with no reader",
       [&] {
         const std::string fifo = (folder / "lp-none").string();
         if (::mkfifo(fifo.c_str(), 0600) != 0) Fail("cannot make a FIFO");
         Outcome o;
         o.times = RunBuilt(lablox, folder.path(), {"--printer", fifo});
         return o;
       }},
      {"pipe whose reader goes away",
       [&] {
         const std::string fifo = (folder / "lp-gone").string();
         if (::mkfifo(fifo.c_str(), 0600) != 0) Fail("cannot make a FIFO");
         const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         if (fd < 0) Fail("cannot open the FIFO");
         Reader reader(fd, third, Reader::AtCut::kClose);
         Outcome o;
         o.times = RunBuilt(lablox, folder.path(), {"--printer", fifo});
         o.received = reader.Stop();
         return o;
       }},
      {"socket peer that hangs up",
       [&] {
         // It hangs up at the cut; the program calls again, and that call is read to the end.
         SocketPrinter printer(false);
         std::string first;
         std::unique_ptr<Reader> second;
         std::thread peer([&] {
           const int a = printer.Accept(60000);
           if (a < 0) return;
           first = Reader(a, third, Reader::AtCut::kClose).Join();
           const int b = printer.Accept(60000);
           if (b >= 0) {
             second = std::make_unique<Reader>(b, ~std::size_t{0}, Reader::AtCut::kGoOn);
           }
         });
         Outcome o;
         o.times = RunBuilt(lablox, folder.path(), {"--printer", printer.Target()});
         peer.join();
         o.received = first + (second ? second->Stop() : "");
         return o;
       }},
      {"socket peer that stops reading, 1 s",
       [&] { return StopsReadingRun(lablox, folder.path(), "1"); }},
      {"socket peer that stops reading, 10 s",
       [&] { return StopsReadingRun(lablox, folder.path(), "10"); }},
      {"device that vanishes", [&] { return DeviceRun(lablox, folder.path(), third, true); }},
      {"device that stops taking bytes",
       [&] { return DeviceRun(lablox, folder.path(), third, false); }},
  };
  for (const Fault& f : faults) {
    if (wanted(f.name)) Print(f.name, f.run(), steps);
  }
  std::printf(
      "\nmenu s: start to the menu; run s: the alignment key to the continue prompt (run 2: 99 "
      "more, Y at the continue prompt); end s: from there to the program's end, the closing "
      "credits included (for the resolver: from the child's report to its reaping);\n"
      "whole/part/missing: the steps as they arrived; part is a step cut short where the "
      "printer went away or stopped.\n");
  return 0;
}
