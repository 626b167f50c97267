#include "screen/title_splash.h"

namespace lablox {

// Not built yet.
void TitleSplash(Program&) {}

}  // namespace lablox
