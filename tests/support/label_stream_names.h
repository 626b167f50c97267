#pragma once

// The label stream's and the printed pages' helpers by their short names, for the tests
// that live in namespace lablox rather than lablox::test.
#include "support/label_stream.h"
#include "support/pdf_pages.h"

namespace lablox {

using test::Bytes;
using test::kAddress;
using test::kReturnAddress;
using test::LabelBytes;
using test::LabelJobSetUp;
using test::PdfPages;
using test::Print;
using test::Shell;

}  // namespace lablox
