#pragma once

#include <filesystem>

#include "platform/options.h"
#include "platform/targets/printer_targets.h"

namespace lablox {

// lablox --merge: the labels of a whole list, without the terminal. The list is read
// twice: first every record is checked, and only when all are good (or --skip-bad) is it
// read again to print. Returns the exit status.
int RunListMerge(const Options& options, const PrinterTarget& target,
                 const std::filesystem::path& user_folder);

}  // namespace lablox
