#include <cstdio>

#include "app/commands.h"

int RunScript(const CommonOptions&, const std::vector<std::string>&) {
  std::puts("run: not available in this build yet");
  return kExitOk;
}
