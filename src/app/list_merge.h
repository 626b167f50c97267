#pragma once

#include <filesystem>
#include <string>

#include "app/lablox_environment.h"
#include "app/options.h"
#include "app/targets/printer_targets.h"
#include "platform/address_book.h"
#include "printout/label_renderer.h"

namespace lablox {

// lablox --merge: the labels of a whole list, without the terminal. The list is read
// twice: first every record is checked, and only when all are good (or --skip-bad) is it
// read again to print. With a book (--merge-book) the list is the book's entries that
// match the text, and each one printed counts one more print there, as from the form.
// Returns the exit status; what it says goes to env.err.
int RunListMerge(const LabloxEnvironment& env, const Options& options, const PrinterTarget& target,
                 const PageLook& look, const std::filesystem::path& user_folder,
                 AddressStore* book = nullptr, const std::string& book_name = {});

// lablox --import: every address of the list put in the book, after every record has been
// checked as --merge checks it; nothing printed. Returns the exit status.
int RunListImport(const LabloxEnvironment& env, const Options& options, AddressStore& book,
                  const std::string& book_name);

}  // namespace lablox
