#pragma once

// The bytes the print stage sends for labels, built here so the printout can be tested
// without the program: the set-up of a label job and one label of each size.
#include <cmath>
#include <string>
#include <vector>

namespace lablox::test {

inline std::string LabelJobSetUp(int form_length) {
  return std::string(
             "\x1B@\x1B"
             "0\x1B"
             "C") +
         static_cast<char>(form_length) +
         "\x1B"
         "3\x0C\r\n\r\n";
}

inline std::string LabelBytes(int size, const std::vector<std::string>& return_address,
                              const std::vector<std::string>& address,
                              const std::string& notation = "") {
  const int base = size == 3 ? 29 : 33;
  std::string out =
      "\x1BG\x1B"
      "F\x1B"
      "3\x0C\x1BS0\x0F";
  for (const std::string& line : return_address) out += line + "\r\n";
  out += (size == 3 ? std::string(" ") : std::string(65, '\xC4')) + "\r\n\r\n";
  if (size != 2) out += "\r\n\r\n\r\n\r\n";
  if (size == 3) out += "\r\n";
  out +=
      "\x1B"
      "0\x1BT";
  std::size_t longest = 0;
  for (std::size_t i = 0; i < 4 && i < address.size(); ++i) {
    longest = std::max(longest, address[i].size());
  }
  if (address.size() > 4 && address[4].size() >= 2)
    longest = std::max(longest, address[4].size() - 2);
  const auto indent =
      static_cast<std::size_t>(std::nearbyint((base - static_cast<double>(longest)) / 2));
  for (const std::string& line : address)
    out +=
        "\x1B"
        "0\x0E" +
        std::string(indent, ' ') + line + "\r\n";
  if (size == 1) out += "\r\n" + notation + "\r\n";
  return out + "\x0C\r\n";
}

// One 22-inch page of full 80-column lines 1/216 inch apart, so no character lands where
// another did: 80 different characters a line.
inline std::string DenseLines(int lines) {
  std::string out(
      "\x1B"
      "C\x00\x16\x1B"
      "3\x01",
      7);
  for (int i = 0; i < lines; ++i) out += std::string(80, 'W') + "\r\n";
  return out;
}

inline const std::vector<std::string> kReturnAddress = {
    "Jane Q. Sender", "Sender & Sons", "12 Old Mill Road", "Springfield, IL 62704", "", "", ""};
inline const std::vector<std::string> kAddress = {"John Smith", "Acme Widgets Inc.",
                                                  "Shipping Dept.", "1234 Main Street",
                                                  "Anytown, NY  12345-6789"};

}  // namespace lablox::test
