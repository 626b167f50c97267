#include "program/printing/file_exists.h"

namespace lablox {

void FileExists(Program& p, std::string_view file_name, int& found) {
  found = 0;
  // The directory search took a zero-terminated name: nothing after a zero byte counts.
  const std::string_view name = file_name.substr(0, file_name.find('\0'));
  if (p.m.files().Find(name)) found = -1;
}

}  // namespace lablox
