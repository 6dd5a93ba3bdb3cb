// The worker pool where a program cannot start processes (WebAssembly): the tasks run here, one
// after another, in task order. Nothing guards against a crash or a hang; the answers are the same.
#include <exception>

#include "app/worker_pool.h"

WorkerPoolResult RunWorkerPool(int count, const WorkerPoolOptions&, const WorkerPoolCallbacks& callbacks) {
  WorkerPoolResult result;
  for (int task = 1; task <= count; ++task) {
    try {
      callbacks.done(task, callbacks.work(task));
    } catch (const std::exception& e) {
      ++result.failed;
      callbacks.failed(task, std::string("it stopped: ") + e.what());
    }
    if (callbacks.tick) callbacks.tick();
  }
  return result;
}
