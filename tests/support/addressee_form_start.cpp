#include "support/addressee_form_start.h"

#include <string>

namespace lablox::test {

namespace {

struct Shown {
  int row;
  int col;
  std::string_view text;
};

}  // namespace

::testing::AssertionResult StartAddresseeForm(PtySession& s, int label_size) {
  if (!s.WaitForText(9, 25, kMenuItem1)) {
    return ::testing::AssertionFailure() << "no menu; row 9: " << s.Row(9);
  }
  std::string keys;
  for (int i = 1; i < label_size; ++i) keys += "\x1b[B";
  s.Send(keys + "\r");
  const Shown form[] = {{5, 21, "Please complete Addressee information"},
                        {13, 23, "State  :"},
                        label_size == 1 ? Shown{15, 27, "Notation :"} : Shown{13, 49, "- "}};
  for (const Shown& shown : form) {
    if (!s.WaitForText(shown.row, shown.col, shown.text)) {
      return ::testing::AssertionFailure() << "size " << label_size << ": no \"" << shown.text
                                           << "\"; row " << shown.row << ": " << s.Row(shown.row);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace lablox::test
