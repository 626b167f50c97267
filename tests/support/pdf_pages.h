#pragma once

// Small helpers of the printout tests: bytes as the printer takes them, and a PDF's page
// count as poppler reads it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace lablox::test {

inline std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The pages pdfinfo finds, or -1 when it reads none.
inline int PdfPages(const std::filesystem::path& pdf) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      ::popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r"), ::pclose);
  char line[512];
  int pages = -1;
  while (pipe && std::fgets(line, sizeof line, pipe.get())) std::sscanf(line, "Pages: %d", &pages);
  return pages;
}

}  // namespace lablox::test
