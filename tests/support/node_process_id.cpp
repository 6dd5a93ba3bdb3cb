// Under node, Emscripten's libc answers getpid() with the same number in every process, and the
// tests name their scratch files and folders by it: ctest running them side by side would share
// them. Node's own process id tells the processes apart.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/types.h>

EM_JS(int, NodeProcessId, (), { return process.pid; });

extern "C" pid_t getpid(void) { return NodeProcessId(); }
#endif
