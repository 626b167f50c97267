// What the preview beside labels.prn costs a print run, measured from outside: the built
// program in a pseudo-terminal prints 99 labels of the 4.0 x 2.0 size and then 99 more of
// the same address, to a device (/dev/null), to a capture file that has no preview
// (labels.out), to the default target (labels.prn with
// labels.pdf beside it) and to pdf:labels.pdf. For each: the runs' times (from the
// alignment prompt's key to the continue prompt), the memory the program holds at the menu
// and after each run (VmRSS, and its peak VmHWM), the bytes it wrote (wchar), and the
// time between two updates of the PDF for the first ten and the last ten labels of each run
// (inotify), so a label late in a run can be compared with an early one. The PDF is read
// back at each continue prompt, while the program runs, and must hold every label so far.
//
//   build-release/bench/preview_runs [LABLOX_BINARY [REPEATS]]    ("" for the built one)
//
// Each target runs REPEATS times (default 5); the medians are shown. It fails (status 1)
// when something it needs is missing or a run goes wrong.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "label_runs.h"
#include "support/temp_folder.h"

namespace lablox::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 2;
constexpr int kLabelsARun = 99;

// A field of /proc/PID/status in kB, or of /proc/PID/io in bytes.
long ProcField(pid_t pid, const char* file, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  }
  Fail(std::string("no ") + name + " in /proc/PID/" + file);
}

std::string Shell(const std::string& command, int* status = nullptr) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) Fail("cannot run " + command);
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  const int s = ::pclose(pipe);
  if (status) *status = s;
  return out;
}

// The pages of a PDF as poppler reads it, or -1 when it cannot.
int PdfPages(const fs::path& pdf) {
  int status = 0;
  const std::string info = Shell("pdfinfo '" + pdf.string() + "' 2>/dev/null", &status);
  const std::size_t at = info.find("Pages:");
  if (status != 0 || at == std::string::npos) return -1;
  return std::stoi(info.substr(at + 6));
}

// Times the updates of one file in a folder: a write to it or a file renamed onto it.
class UpdateWatch {
 public:
  UpdateWatch(const fs::path& folder, std::string name) : name_(std::move(name)) {
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_MODIFY | IN_MOVED_TO) < 0) {
      Fail("no inotify");
    }
    if (::pipe2(wake_, O_CLOEXEC) != 0) Fail("no pipe");
    thread_ = std::thread([this] { Run(); });
  }
  ~UpdateWatch() {
    Stop();
    ::close(fd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  std::vector<double> Stop() {
    if (thread_.joinable()) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t w = ::write(wake_[1], &byte, 1);
      thread_.join();
    }
    return times_;
  }

 private:
  void Run() {
    alignas(inotify_event) char buf[1 << 16];
    for (;;) {
      pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(p, 2, -1) <= 0) continue;
      if (p[0].revents & POLLIN) {
        const double at = Now();
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        for (ssize_t i = 0; i < n;) {
          const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
          if (e->len > 0 && name_ == e->name) times_.push_back(at);
          i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
      }
      if (p[1].revents & POLLIN) return;
    }
  }
  std::string name_;
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::vector<double> times_;
  std::thread thread_;
};

struct Sample {
  std::vector<double> run;                            // seconds
  long rss_menu = 0, rss_after[kRuns] = {}, hwm = 0;  // kB
  long wchar = 0;                                     // bytes written after the menu
  long pdf_bytes = -1;
  int pdf_pages[kRuns] = {-1, -1};
  // Mean seconds between two PDF updates: labels 2-11 and the last ten of each run.
  double early[kRuns] = {-1, -1}, late[kRuns] = {-1, -1};
  std::size_t updates = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

// The updates of the PDF during run r: one or more a label. Intervals are taken between
// the first update of consecutive labels, which are told apart by a pause longer than
// half the shortest interval seen.
void LabelIntervals(const std::vector<double>& updates, double start, double end, double& early,
                    double& late) {
  std::vector<double> in;
  for (double t : updates) {
    if (t >= start && t <= end) in.push_back(t);
  }
  if (in.size() < 22) return;
  std::vector<double> gaps;
  for (std::size_t i = 1; i < in.size(); ++i) gaps.push_back(in[i] - in[i - 1]);
  const auto mean = [&](std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += gaps[i];
    return sum / static_cast<double>(to - from);
  };
  early = mean(1, 11);
  late = mean(gaps.size() - 10, gaps.size());
}

Sample RunOnce(const std::string& lablox, const std::vector<std::string>& args,
               const std::string& pdf_name) {
  test::TempFolder folder("preview-runs");
  folder.Write("RETADDRS.TXT", ReturnAddressFile());
  Sample s;
  long wchar_menu = 0;
  std::vector<double> run_start(kRuns), run_end(kRuns);
  std::unique_ptr<UpdateWatch> watch;
  if (!pdf_name.empty()) watch = std::make_unique<UpdateWatch>(folder.path(), pdf_name);
  RunHooks hooks;
  hooks.at_menu = [&](pid_t pid) {
    s.rss_menu = ProcField(pid, "status", "VmRSS");
    wchar_menu = ProcField(pid, "io", "wchar");
  };
  double last = Now();
  hooks.at_continue = [&](pid_t pid, int run) {
    run_end[run] = Now();
    run_start[run] = last;
    s.rss_after[run] = ProcField(pid, "status", "VmRSS");
    if (run + 1 == kRuns) {
      s.hwm = ProcField(pid, "status", "VmHWM");
      s.wchar = ProcField(pid, "io", "wchar") - wchar_menu;
    }
    if (!pdf_name.empty()) s.pdf_pages[run] = PdfPages(folder / pdf_name);
    last = Now();
  };
  const Times t = RunBuilt(lablox, folder.path(), args, kRuns, hooks);
  if (t.status != 0) Fail("the program ended with status " + std::to_string(t.status));
  s.run = t.run;
  if (watch) {
    const std::vector<double> updates = watch->Stop();
    s.updates = updates.size();
    for (int r = 0; r < kRuns; ++r) {
      // The run began run[r] seconds before its continue prompt.
      LabelIntervals(updates, run_end[r] - t.run[r], run_end[r], s.early[r], s.late[r]);
    }
    std::error_code ec;
    s.pdf_bytes = static_cast<long>(fs::file_size(folder / pdf_name, ec));
    for (int r = 0; r < kRuns; ++r) {
      if (s.pdf_pages[r] != kLabelsARun * (r + 1)) {
        Fail("after run " + std::to_string(r + 1) + " " + pdf_name + " read back with " +
             std::to_string(s.pdf_pages[r]) + " pages");
      }
    }
  }
  return s;
}

void Report(const std::string& name, const std::vector<Sample>& samples) {
  const auto med = [&](auto field) {
    std::vector<double> v;
    for (const Sample& s : samples) v.push_back(field(s));
    return Median(v);
  };
  std::printf("%-30s %7.3f %7.3f %6.0f %6.0f %6.0f %6.0f %8.0f %8.0f", name.c_str(),
              med([](const Sample& s) { return s.run[0]; }),
              med([](const Sample& s) { return s.run[1]; }),
              med([](const Sample& s) { return double(s.rss_menu) / 1024 * 10; }) / 10,
              med([](const Sample& s) { return double(s.rss_after[0]) / 1024; }),
              med([](const Sample& s) { return double(s.rss_after[1]) / 1024; }),
              med([](const Sample& s) { return double(s.hwm) / 1024; }),
              med([](const Sample& s) { return double(s.wchar) / 1024; }),
              med([](const Sample& s) { return double(s.pdf_bytes) / 1024; }));
  if (samples.front().pdf_bytes >= 0) {
    std::printf("  %6.2f %6.2f %6.2f %6.2f", med([](const Sample& s) { return s.early[0] * 1000; }),
                med([](const Sample& s) { return s.late[0] * 1000; }),
                med([](const Sample& s) { return s.early[1] * 1000; }),
                med([](const Sample& s) { return s.late[1] * 1000; }));
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace
}  // namespace lablox::bench

int main(int argc, char** argv) {
  using namespace lablox::bench;
  const std::string lablox = argc > 1 && *argv[1] ? argv[1] : LABLOX_BINARY;
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (::access(lablox.c_str(), X_OK) != 0) Fail("no program to run at " + lablox);
  if (Shell("command -v pdfinfo").empty()) Fail("pdfinfo is missing (poppler-utils)");
  struct Target {
    std::string name;
    std::vector<std::string> args;
    std::string pdf;
  };
  const std::vector<Target> targets = {
      {"device (/dev/null)", {"--printer", "/dev/null"}, ""},
      {"file, no preview (labels.out)", {"--printer", "labels.out"}, ""},
      {"default (labels.prn + .pdf)", {}, "labels.pdf"},
      {"pdf:labels.pdf", {"--printer", "pdf:labels.pdf"}, "labels.pdf"},
  };
  std::printf("%d runs of %d labels a session, %d sessions a target; medians\n\n", kRuns,
              kLabelsARun, repeats);
  std::printf("%-30s %7s %7s %6s %6s %6s %6s %8s %8s  %6s %6s %6s %6s\n", "target", "run1 s",
              "run2 s", "menu", "run1", "run2", "peak", "written", "pdf", "1 ms", "1 end", "2 ms",
              "2 end");
  for (const Target& target : targets) {
    std::vector<Sample> samples;
    for (int i = 0; i < repeats; ++i) samples.push_back(RunOnce(lablox, target.args, target.pdf));
    Report(target.name, samples);
  }
  std::printf(
      "\nrun s: from the alignment prompt's key to the continue prompt (run 2: 99 more);\n"
      "menu/run1/run2/peak: VmRSS in MB at the menu and at each continue prompt, VmHWM;\n"
      "written: KB the program wrote (wchar) from the menu to the last prompt; pdf: its size in "
      "KB;\n1 ms, 1 end: mean ms between two PDF updates over labels 2-11 and the last ten of "
      "run 1; 2 ms, 2 end: the same for run 2.\n");
  return 0;
}
