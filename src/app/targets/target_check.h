#pragma once

#include <optional>
#include <string>

#include "app/targets/printer_targets.h"
#include "platform/result.h"

namespace lablox {

// Whether labels sent to the target may arrive; else why they never could, in a few words
// ("the folder /tmp/gone does not exist"). Checked at start-up, before the
// screen is taken, by trying what the port will do: a file's folder must take a new
// file, an existing file must open for writing, a device must exist. A printer that is
// merely off, busy or without a reader is not refused: that shows when labels print.
Result<void> CheckTarget(const PrinterTarget& target);

// For a CUPS queue or an IPP printer, what it says of itself when asked within the timeout
// (see JudgeJobTarget): whether it is refused, and any warning. Nothing for other targets.
JobTargetVerdict JobTargetAtStart(const PrinterTarget& target, double timeout);

}  // namespace lablox
