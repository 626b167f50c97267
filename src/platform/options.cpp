#include "platform/options.h"

#include <charconv>
#include <cmath>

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

}  // namespace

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
      o.printer_named = true;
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
    } else if (name == "--address-book") {
      if (!take_value() || value.empty()) {
        o.error = "option --address-book needs a file name";
        return o;
      }
      o.address_book = value;
    } else if (name == "--no-address-book" && !has_value) {
      o.no_address_book = true;
    } else if ((name == "--mono" || name == "--no-sound" || name == "--quiet" || name == "--help" ||
                name == "--version") &&
               !has_value) {
      (name == "--mono"       ? o.mono
       : name == "--no-sound" ? o.no_sound
       : name == "--quiet"    ? o.quiet
       : name == "--help"     ? o.help
                              : o.version) = true;
    } else {
      o.error = "unknown option '" + a + "'";
      return o;
    }
  }
  if (o.no_address_book && !o.address_book.empty()) {
    o.error = "options --address-book and --no-address-book cannot be given together";
    return o;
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
         "                            (default labels.prn, begun anew by each session that\n"
         "                            prints, the last one's kept as labels-previous.prn)\n"
         "  --printer-timeout SECONDS how long the printer may take to accept (default 10)\n"
         "  --mono                    treat the display as monochrome\n"
         "  --colours MODE            the colours the terminal shows, where it does not say:\n"
         "                            24bit, 256, 16 or mono\n"
         "  --no-sound                keep the audio device silent\n"
         "  --sound-file FILE.wav     record everything the speaker plays\n"
         "  --quiet                   no summary of the labels sent when LABLOX ends\n"
         "  --address-book FILE       the address book F11 picks addresses from (default\n"
         "                            $XDG_DATA_HOME/lablox/addresses.db, or\n"
         "                            ~/.local/share/lablox/addresses.db)\n"
         "  --no-address-book         keep no address book: nothing is read or saved\n"
         "  --help                    show this text\n"
         "  --version                 show the version\n"
         "\n"
         "Anything else is the program's switch: /R makes the label's rule of \"-\".\n"
         "\n"
         "Exit status: 0 done, 1 RETADDRS.TXT missing at printing, 2 bad usage or a printer\n"
         "target that cannot work, 3 the printer refused output, 128+N ended by signal N.\n";
}

}  // namespace lablox
