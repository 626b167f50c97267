#include "platform/environment.h"

namespace lablox {

Environment::Environment(std::string command_tail) : tail_(std::move(command_tail)) {
  tail_.erase(0, tail_.find_first_not_of(' '));
}

}  // namespace lablox
