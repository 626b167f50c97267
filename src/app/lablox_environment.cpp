#include "app/lablox_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace lablox {

namespace {

std::optional<std::string> Read(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

const char* Variable(const std::optional<std::string>& value) {
  return value ? value->c_str() : nullptr;
}

LabloxEnvironment ProcessEnvironment() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) folder = ".";
  LabloxEnvironment env{std::cout, std::cerr, folder};
  env.xdg_config_home = Read("XDG_CONFIG_HOME");
  env.home = Read("HOME");
  env.xdg_data_home = Read("XDG_DATA_HOME");
  env.no_color = Read("NO_COLOR");
  env.escdelay = Read("ESCDELAY");
  env.between_reads = Read("LABLOX_TEST_BETWEEN_READS");
  env.err_fd = STDERR_FILENO;
  return env;
}

}  // namespace lablox
