#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key.h"

namespace lablox {

// A terminfo key capability: its name (kf1, kcuu1, ...) and the string the terminal sends.
using TerminfoKey = std::pair<std::string, std::string>;

// The escape sequences that terminals send for PC keys: the xterm family (also VTE, konsole,
// screen and tmux) with its modifier parameters, rxvt, and the Linux console, merged with
// what terminfo says about the terminal in use.
class KeyTable {
 public:
  KeyTable() = default;

  // Adds or replaces the sequences that terminfo gives for the keys it names. Names we have
  // no key for, and strings that do not start with ESC, are left out.
  void Merge(const std::vector<TerminfoKey>& terminfo);

  // The key of the longest sequence that s starts with, and that sequence's length.
  std::optional<std::pair<Key, std::size_t>> LongestPrefix(std::string_view s) const;

  // Whether a longer sequence starts with s, so that more bytes may still complete one.
  bool Extends(std::string_view s) const;

  // The terminfo capability names the table takes.
  static std::vector<std::string> TerminfoNames();

 private:
  using Sequences = std::map<std::string, Key, std::less<>>;

  // The forms terminals are known to send, built once and shared.
  static const Sequences& BuiltIn();
  static std::size_t Longest(const Sequences& sequences);

  Sequences merged_;  // from terminfo; these win over the built-in forms
  std::size_t merged_longest_ = 0;
};

}  // namespace lablox
