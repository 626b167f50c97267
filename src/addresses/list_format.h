#pragma once

#include <memory>

#include "addresses/address_record.h"
#include "addresses/list_source.h"

namespace lablox {

// The reader for a list, chosen by what it holds: a vCard list begins with BEGIN:VCARD
// (after a byte-order mark and blank lines, in any letter case); anything else is CSV.
// The source must outlive the reader.
std::unique_ptr<AddressReader> ReaderFor(ListSource& source);

}  // namespace lablox
