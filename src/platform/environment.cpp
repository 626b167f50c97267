#include "platform/environment.h"

namespace lablox {

Environment::Environment(std::string command_tail, bool closing_credits)
    : tail_(std::move(command_tail)), closing_credits_(closing_credits) {
  tail_.erase(0, tail_.find_first_not_of(' '));
}

}  // namespace lablox
