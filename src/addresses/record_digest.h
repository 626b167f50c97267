#pragma once

#include <cstdint>

#include "addresses/address_record.h"

namespace lablox {

// A number that changes whenever anything of the record that a label or a message shows
// changes: its fields, the lines they are on, what was cut and what was wrong (FNV-1a, 64
// bits: a change that keeps it is one in 2^64).
std::uint64_t DigestOf(const AddressRecord& record);

}  // namespace lablox
