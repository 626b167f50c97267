#pragma once

// Small helpers of the printout tests: bytes as the printer takes them, the pages the
// emulated printer prints from them, a command's output, and a PDF's page count as poppler
// reads it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "printout/escp_printer.h"

namespace lablox::test {

inline std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The pages the emulated printer inks from the bytes.
inline std::vector<PrintedPage> Print(const std::string& bytes) {
  EscpPrinter printer;
  printer.Feed(bytes);
  return printer.InkedPages();
}

// What a shell command writes on its standard output.
inline std::string Shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  char buf[4096];
  while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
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
