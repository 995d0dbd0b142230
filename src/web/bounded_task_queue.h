// The HTTP server's workers: a few threads, and a short line of accepted
// connections waiting for one. When the line is full the server stops
// accepting until a worker is free, so a crowd of connections costs
// neither threads nor memory (they wait in the kernel's backlog, or are
// refused there).
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvex::web {

class BoundedTaskQueue final : public httplib::TaskQueue {
 public:
  BoundedTaskQueue(std::size_t workers, std::size_t waiting);
  ~BoundedTaskQueue() override;
  BoundedTaskQueue(const BoundedTaskQueue&) = delete;
  BoundedTaskQueue& operator=(const BoundedTaskQueue&) = delete;

  // Waits while the line is full.
  void enqueue(std::function<void()> task) override;
  // False at once when the line is full.
  bool TryEnqueue(std::function<void()> task);
  // Runs what is in the line, then ends the workers.
  void shutdown() override;

 private:
  void Work();

  std::size_t most_waiting_;
  std::mutex mutex_;
  std::condition_variable task_ready_;
  std::condition_variable room_;
  std::deque<std::function<void()>> tasks_;
  bool ending_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace orvex::web
