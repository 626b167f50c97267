#include "platform/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace lablox {

namespace {

bool ParseSeconds(const std::string& text, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value <= 0 || value > 86400) {
    return false;
  }
  out = value;
  return true;
}

// One distance of an --offset: a number, then "mm", "in" or nothing (inches).
bool ParseDistance(std::string_view text, double& inches) {
  double scale = 1;
  if (text.ends_with("mm")) {
    scale = 1 / 25.4;
    text.remove_suffix(2);
  } else if (text.ends_with("in")) {
    text.remove_suffix(2);
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) return false;
  inches = value * scale;
  return std::abs(inches) <= kMostOffset + 1e-9;
}

}  // namespace

bool ParseOffset(const std::string& text, double& x, double& y) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const std::string_view all(text);
  double px = 0, py = 0;
  if (!ParseDistance(all.substr(0, comma), px) || !ParseDistance(all.substr(comma + 1), py)) {
    return false;
  }
  x = px;
  y = py;
  return true;
}

std::string OffsetError(const std::string& value) {
  return "option --offset needs X,Y in inches or with mm (such as 0.1,0 or 2mm,-1mm), each "
         "at most 1 inch, not '" +
         value + "'";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> tail;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_done || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      tail.push_back(a);
      continue;
    }
    if (a == "--") {
      options_done = true;
      continue;
    }
    // --name VALUE or --name=VALUE
    std::string name = a;
    std::string value;
    bool has_value = false;
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      has_value = true;
    }
    auto take_value = [&]() -> bool {
      if (has_value) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (name == "--printer") {
      if (!take_value() || value.empty()) {
        o.error = "option --printer needs a target (a file or device path)";
        return o;
      }
      o.printer = value;
    } else if (name == "--printer-timeout") {
      if (!take_value() || !ParseSeconds(value, o.printer_timeout)) {
        o.error = "option --printer-timeout needs a number of seconds above 0, not '" + value + "'";
        return o;
      }
    } else if (name == "--colours") {
      if (!take_value() ||
          (value != "24bit" && value != "256" && value != "16" && value != "mono")) {
        o.error = "option --colours needs 24bit, 256, 16 or mono, not '" + value + "'";
        return o;
      }
      o.colours = value;
    } else if (name == "--sound-file") {
      if (!take_value() || value.empty()) {
        o.error = "option --sound-file needs a file name";
        return o;
      }
      o.sound_file = value;
    } else if (name == "--offset") {
      if (!take_value() || !ParseOffset(value, o.offset_x, o.offset_y)) {
        o.error = OffsetError(value);
        return o;
      }
    } else if ((name == "--mono" || name == "--no-sound" || name == "--help" ||
                name == "--version" || name == "--outline") &&
               !has_value) {
      (name == "--mono"       ? o.mono
       : name == "--no-sound" ? o.no_sound
       : name == "--help"     ? o.help
       : name == "--outline"  ? o.outline
                              : o.version) = true;
    } else {
      o.error = "unknown option '" + a + "'";
      return o;
    }
  }
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (i) o.command_tail += ' ';
    o.command_tail += tail[i];
  }
  return o;
}

std::string UsageText() {
  return "Usage: lablox [OPTIONS] [--] [SWITCH...]\n"
         "Makes mailing labels on an Epson-compatible dot-matrix printer.\n"
         "\n"
         "  --printer TARGET          where the printer's bytes go: a file (appended to), a\n"
         "                            character device such as /dev/usb/lp0, or\n"
         "                            socket://HOST[:PORT] for a network printer (port 9100)\n"
         "                            (default labels.prn)\n"
         "  --printer-timeout SECONDS how long the printer may take to accept (default 10)\n"
         "  --mono                    treat the display as monochrome\n"
         "  --colours MODE            the colours the terminal shows, where it does not say:\n"
         "                            24bit, 256, 16 or mono\n"
         "  --no-sound                keep the audio device silent\n"
         "  --sound-file FILE.wav     record everything the speaker plays\n"
         "  --outline                 draw the labels' edges in grey on the emulated\n"
         "                            printer's pages (labels.pdf, pdf: and png:)\n"
         "  --offset X,Y              move everything on those pages X right and Y down,\n"
         "                            in inches or with mm (2mm,-1mm); negative allowed\n"
         "  --help                    show this text\n"
         "  --version                 show the version\n"
         "\n"
         "Anything else is the program's switch: /R makes the label's rule of \"-\".\n";
}

}  // namespace lablox
