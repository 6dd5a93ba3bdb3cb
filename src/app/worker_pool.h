#pragma once
// Runs numbered tasks in worker processes. The game keeps process-wide state (statics, the
// active settings store, the catalogues), so parallel matches need processes, not threads.
// Workers are forked from this process before it builds any game state; each one takes a task
// number at a time and answers with one line of text. A worker that dies or outlives the time
// limit costs only the task it held: it is stopped, a fresh worker takes its place, and the
// other tasks go on. Ctrl-C stops every worker and returns with what was finished.
#include <functional>
#include <string>

struct WorkerPoolOptions {
  int workers = 1;
  double taskTimeoutSeconds = 120.0;  // wall clock per task; a worker past it counts as hung
};

struct WorkerPoolCallbacks {
  // Runs in a worker: the task's answer, one line (no newline in it).
  std::function<std::string(int task)> work;
  // Run here, in the order answers arrive (not task order).
  std::function<void(int task, const std::string& answer)> done;
  std::function<void(int task, const std::string& problem)> failed;
  // Called a few times a second while tasks are running.
  std::function<void()> tick;
};

struct WorkerPoolResult {
  bool interrupted = false;  // Ctrl-C (SIGINT) stopped the run
  int failed = 0;            // tasks whose worker crashed or hung
  std::string error;         // the pool itself could not run (no pipe, no fork)
};

// Runs tasks 1..count. Every task ends in exactly one `done` or `failed` call unless the run is
// interrupted or the pool cannot start workers.
WorkerPoolResult RunWorkerPool(int count, const WorkerPoolOptions& options, const WorkerPoolCallbacks& callbacks);
