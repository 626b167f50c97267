// What the preview beside labels.prn costs a print run, measured from outside: the built
// program in a pseudo-terminal prints 99 labels of the 4.0 x 2.0 size and then 99 more of
// the same address, to a device (/dev/null), to a capture file that has no preview
// (labels.out), to the default target (labels.prn with labels.pdf beside it) and to
// pdf:labels.pdf. For each: the runs' times (from the alignment prompt's key to the
// continue prompt), the CPU time the program (all its threads) took for each run, the
// memory it holds at the menu and after each run (VmRSS, and its peak VmHWM), and the
// bytes it wrote (wchar); each without a sound device and with one (SDL's dummy driver),
// which gives the program a thread of its own for the sound, as most users' have. The PDF is read
// back at each continue prompt, while the program runs, and must hold every label so far: at once,
// or within the time shown.
//
//   build-release/bench/preview_runs [LABLOX_BINARY [REPEATS [TARGET...]]]
//
// ("" for the built one.) Each target runs REPEATS times (default 5); the medians are shown.
// With TARGETs, only the targets whose line names one of them ("file", "default, sound"). It fails
// (status 1) when something it needs is missing or a run goes wrong.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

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

// The CPU time of every thread of the process so far, in seconds (the scheduler's count).
double ProcessCpu(pid_t pid) {
  double total = 0;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream in(task.path() / "schedstat");
    unsigned long long ns = 0;
    if (in >> ns) total += static_cast<double>(ns) * 1e-9;
  }
  return total;
}

struct Sample {
  std::vector<double> run;                            // seconds
  double cpu[kRuns] = {};                             // seconds, all threads
  long rss_menu = 0, rss_after[kRuns] = {}, hwm = 0;  // kB
  std::size_t threads = 0;                            // at the menu
  long wchar = 0;                                     // bytes written after the menu
  long pdf_bytes = -1;
  double pdf_late[kRuns] = {};  // seconds after the continue prompt the PDF was complete
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

Sample RunOnce(const std::string& lablox, const std::vector<std::string>& args,
               const std::string& pdf_name, const std::vector<std::string>& env) {
  test::TempFolder folder("preview-runs");
  folder.Write("RETADDRS.TXT", ReturnAddressFile());
  Sample s;
  long wchar_menu = 0;
  double cpu_before = 0;
  RunHooks hooks;
  hooks.at_menu = [&](pid_t pid) {
    s.rss_menu = ProcField(pid, "status", "VmRSS");
    wchar_menu = ProcField(pid, "io", "wchar");
    cpu_before = ProcessCpu(pid);
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    s.threads = static_cast<std::size_t>(
        std::distance(fs::directory_iterator(tasks), fs::directory_iterator()));
  };
  hooks.at_continue = [&](pid_t pid, int run) {
    const double prompt = Now();
    const double cpu = ProcessCpu(pid);
    s.cpu[run] = cpu - cpu_before;
    cpu_before = cpu;
    s.rss_after[run] = ProcField(pid, "status", "VmRSS");
    if (run + 1 == kRuns) {
      s.hwm = ProcField(pid, "status", "VmHWM");
      s.wchar = ProcField(pid, "io", "wchar") - wchar_menu;
    }
    if (pdf_name.empty()) return;
    // The preview follows the printing on a thread of its own: it may need a moment.
    const int want = kLabelsARun * (run + 1);
    int pages = PdfPages(folder / pdf_name);
    double late = 0;
    while (pages != want && Now() - prompt < 5) {
      ::usleep(1000);
      pages = PdfPages(folder / pdf_name);
      late = Now() - prompt;
    }
    if (pages != want) {
      Fail("after run " + std::to_string(run + 1) + " " + pdf_name + " read back with " +
           std::to_string(pages) + " pages");
    }
    s.pdf_late[run] = late;
  };
  const Times t = RunBuilt(lablox, folder.path(), args, kRuns, hooks, env);
  if (t.status != 0) Fail("the program ended with status " + std::to_string(t.status));
  s.run = t.run;
  std::error_code ec;
  if (!pdf_name.empty()) s.pdf_bytes = static_cast<long>(fs::file_size(folder / pdf_name, ec));
  return s;
}

void Report(const std::string& name, const std::vector<Sample>& samples) {
  const auto med = [&](auto field) {
    std::vector<double> v;
    for (const Sample& s : samples) v.push_back(field(s));
    return Median(v);
  };
  std::printf("%-38s %2zu %7.4f %7.4f %6.1f %6.1f %5.1f %5.1f %5.1f %5.1f %8.0f", name.c_str(),
              samples.front().threads, med([](const Sample& s) { return s.run[0]; }),
              med([](const Sample& s) { return s.run[1]; }),
              med([](const Sample& s) { return s.cpu[0] * 1000; }),
              med([](const Sample& s) { return s.cpu[1] * 1000; }),
              med([](const Sample& s) { return double(s.rss_menu) / 1024; }),
              med([](const Sample& s) { return double(s.rss_after[0]) / 1024; }),
              med([](const Sample& s) { return double(s.rss_after[1]) / 1024; }),
              med([](const Sample& s) { return double(s.hwm) / 1024; }),
              med([](const Sample& s) { return double(s.wchar) / 1024; }));
  if (samples.front().pdf_bytes >= 0) {
    std::printf(" %6.0f %6.1f %6.1f",
                med([](const Sample& s) { return double(s.pdf_bytes) / 1024; }),
                med([](const Sample& s) { return s.pdf_late[0] * 1000; }),
                med([](const Sample& s) { return s.pdf_late[1] * 1000; }));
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
  std::printf("%-38s %2s %7s %7s %6s %6s %5s %5s %5s %5s %8s %6s %6s %6s\n", "target", "th",
              "run1 s", "run2 s", "cpu1ms", "cpu2ms", "menu", "run1", "run2", "peak", "written",
              "pdf", "late1", "late2");
  // Without a sound device the program has one thread; with one, SDL plays on a thread of
  // its own, as it does for most users (its dummy driver stands in for a real device).
  const std::vector<std::pair<std::string, std::vector<std::string>>> sounds = {
      {"", {}}, {", sound", {"SDL_AUDIODRIVER=dummy"}}};
  const std::vector<std::string> wanted(argv + std::min(argc, 3), argv + argc);
  for (const auto& [sound, env] : sounds) {
    for (const Target& target : targets) {
      const std::string line = target.name + sound;
      if (!wanted.empty() && std::none_of(wanted.begin(), wanted.end(), [&](const auto& w) {
            return line.find(w) != std::string::npos;
          })) {
        continue;
      }
      std::vector<Sample> samples;
      for (int i = 0; i < repeats; ++i) {
        samples.push_back(RunOnce(lablox, target.args, target.pdf, env));
      }
      Report(line, samples);
    }
  }
  std::printf(
      "\nth: the program's threads at the menu (with a sound device, SDL's dummy one);\n"
      "run s: from the alignment prompt's key to the continue prompt (run 2: 99 more);\n"
      "cpu ms: CPU time of all the program's threads from the menu (run 1) or the first "
      "continue prompt (run 2) to the next;\n"
      "menu/run1/run2/peak: VmRSS in MB at the menu and at each continue prompt, VmHWM;\n"
      "written: KB the program wrote (wchar) from the menu to the last prompt; pdf: its size "
      "in KB;\nlate: ms after the continue prompt until the PDF held every label (0: at the "
      "first look).\n");
  return 0;
}
