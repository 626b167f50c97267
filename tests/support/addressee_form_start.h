#pragma once

#include <gtest/gtest.h>

#include "support/pty_session.h"

namespace lablox::test {

// The first item of the label-size menu, as the menu box shows it.
inline constexpr std::string_view kMenuItem1 = "║   4.0 x 2.0   single label  ║";

// From the label-size menu of the built program to the addressee form: waits until the
// menu shows, chooses the label size (1 to 3, counted from the top, where the highlight
// stands on every pass) and waits until the form has drawn its heading and its prompts,
// the last being the Notation on the 4.0 x 2.0 label and the Zip extension on the others.
::testing::AssertionResult StartAddresseeForm(PtySession& s, int label_size);

}  // namespace lablox::test
