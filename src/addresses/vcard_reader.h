#pragma once

#include <string>
#include <vector>

#include "addresses/address_record.h"
#include "addresses/list_bytes.h"

namespace lablox {

// A vCard list (3.0 or 4.0): cards from BEGIN:VCARD to END:VCARD, folded lines joined.
// The Name is FN (or N put together), Company and Dept the first two parts of ORG, and
// Street, City, State and Zip the parts of ADR (the preferred one, else the first). A
// ZIP+4 is split into Zip and Ext when the record is checked.
class VcardReader : public AddressReader {
 public:
  explicit VcardReader(ListSource& source) : bytes_(source) {}

  bool Next(AddressRecord& record) override;
  long Line() const override { return bytes_.Line(); }

 private:
  // The next unfolded line into line_, its first line number into line_at_; false at the
  // end of the list.
  bool ReadLine();

  ListBytes bytes_;
  std::string line_;
  long line_at_ = 0;
  bool line_cut_ = false;
};

}  // namespace lablox
