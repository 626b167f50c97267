#pragma once

#include <string>
#include <vector>

#include "addresses/address_record.h"
#include "addresses/list_bytes.h"

namespace lablox {

// A CSV list (RFC 4180): fields apart by commas, in double quotes where they hold a comma,
// a quote (doubled) or a line end; records end at LF or CR LF. The first record is the
// header, naming the columns (Name, Company, Dept, Street, City, State, Zip, Ext,
// Notation) in any order and letter case; other columns are passed over, with a warning.
// Empty lines, and records of empty fields, are no addresses and are passed over.
class CsvReader : public AddressReader {
 public:
  explicit CsvReader(ListSource& source) : bytes_(source) {}

  bool Next(AddressRecord& record) override;
  std::string Warning() const override { return warning_; }
  long Line() const override { return bytes_.Line(); }

 private:
  // One record's fields into row; false at the end of the list. The line each field
  // starts on goes into starts; problem tells what was wrong with the quoting.
  bool ReadRow(long& first_line, std::string& problem);
  void ReadHeader();

  ListBytes bytes_;
  bool header_read_ = false;
  std::vector<int> columns_;  // the field of each column, 0 for one passed over
  std::vector<std::string> row_;
  std::vector<long> starts_;
  std::vector<bool> cut_;
  std::string warning_;
};

}  // namespace lablox
