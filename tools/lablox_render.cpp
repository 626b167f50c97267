// lablox-render: what a captured printer stream would print, as a PDF or PNG pages.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printout/escp_printer.h"
#include "platform/printout/label_renderer.h"

namespace {

constexpr const char* kUsage =
    "usage: lablox-render [--dpi N] IN.prn OUT.pdf|OUT.png\n"
    "Prints a captured LABLOX printer stream on an emulated Epson FX and writes the labels:\n"
    "a PDF with one page a label at its true size, or PNG images (OUT.png for one label,\n"
    "OUT-001.png, OUT-002.png, ... for more) at N dots an inch (default 300).\n";

int Fail(const std::string& message) {
  std::cerr << "lablox-render: " << message << "\n";
  return 1;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lablox;
  std::vector<std::string> args(argv + 1, argv + argc);
  double dpi = 300;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 4 && args[0] == "--dpi") {
    try {
      std::size_t used = 0;
      dpi = std::stod(args[1], &used);
      if (used != args[1].size() || !(dpi >= 10 && dpi <= 2400)) throw std::out_of_range("");
    } catch (const std::exception&) {
      return Fail("--dpi needs a number from 10 to 2400, not '" + args[1] + "'");
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& in_path = args[0];
  std::string out_path = args[1];
  const bool pdf = EndsWith(out_path, ".pdf");
  if (!pdf && !EndsWith(out_path, ".png")) {
    return Fail("the output must be a .pdf or a .png file, not '" + out_path + "'");
  }
  std::string stream;
  {
    std::error_code ec;
    if (std::filesystem::is_directory(in_path, ec))
      return Fail("cannot read " + in_path + ": it is a folder");
    std::ifstream in(in_path, std::ios::binary);
    if (!in) return Fail("cannot read " + in_path + ": " + std::strerror(errno));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Fail("cannot read " + in_path);
    stream = content.str();
  }

  EscpPrinter printer;
  printer.Feed(stream);
  stream = {};
  // What the printer would not keep is refused, rather than rendered in part.
  if (printer.dropped_pages() > 0) {
    return Fail(in_path + " prints more labels than fit in " +
                std::to_string(PrinterLimits{}.kept_bytes >> 20) + " MiB: nothing written");
  }
  const std::vector<PrintedPage> pages = printer.InkedPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].overfull) {
      return Fail("label " + std::to_string(i + 1) + " of " + in_path + " has more than " +
                  std::to_string(PrinterLimits{}.page_glyphs) +
                  " different characters on it: nothing written");
    }
  }
  try {
    if (pdf) {
      ReplaceFile(out_path, LabelsPdf(pages));
      std::cout << out_path << ": " << pages.size() << " label" << (pages.size() == 1 ? "" : "s")
                << "\n";
      return 0;
    }
    if (pages.empty()) return Fail(in_path + " prints nothing: no image written");
    const std::string stem = out_path.substr(0, out_path.size() - 4);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, "-%03zu.png", i + 1);
      const std::string path = pages.size() == 1 ? out_path : stem + suffix;
      ReplaceFile(path, PngOf(RasterisePage(pages[i], dpi)));
      std::cout << path << "\n";
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}
