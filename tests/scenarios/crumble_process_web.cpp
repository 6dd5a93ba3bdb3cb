// RunShell under node: a WebAssembly program starts no process of its own, so node's
// child_process runs the shell and hands back the exit code and both streams.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "scenarios/crumble_process.h"

extern char** environ;

// The shell gets this program's environment (as setenv left it), lines "KEY=VALUE". Both streams
// come back in buffers of ours, freed by the caller.
EM_JS(char*, RunShellJs, (const char* command, const char* environment, char** err, int* exitCode), {
  const env = {};
  for (const line of UTF8ToString(environment).split("\n")) {
    const at = line.indexOf("=");
    if (at > 0) env[line.slice(0, at)] = line.slice(at + 1);
  }
  const run = require("child_process").spawnSync("/bin/sh", ["-c", UTF8ToString(command)],
                                                  {env, maxBuffer: 1 << 30, stdio: ["ignore", "pipe", "pipe"]});
  HEAP32[exitCode >> 2] = run.status === null ? -1 : run.status;
  const copy = (buffer) => {
    const text = _malloc(buffer.length + 1);
    HEAPU8.set(buffer, text);
    HEAPU8[text + buffer.length] = 0;
    return text;
  };
  HEAP32[err >> 2] = copy(run.stderr);
  return copy(run.stdout);
});

RunResult RunShell(const std::string& shellCommand) {
  RunResult run;
  char* err = nullptr;
  std::string environment;
  for (char** line = environ; *line; ++line) environment += std::string(*line) + "\n";
  char* out = RunShellJs(shellCommand.c_str(), environment.c_str(), &err, &run.exitCode);
  run.out = out;
  run.err = err;
  std::free(out);
  std::free(err);
  return run;
}
#endif
