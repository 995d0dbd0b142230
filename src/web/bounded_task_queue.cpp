/*
 * Runs tasks on a fixed set of threads, with a bounded line of tasks waiting for them. enqueue and
 * TryEnqueue add at the back, Work takes from the front, and shutdown sets ending_ and joins the
 * threads. The mutex guards tasks_ and ending_.
 */
#include "web/bounded_task_queue.h"

namespace orvex::web {

BoundedTaskQueue::BoundedTaskQueue(std::size_t workers, std::size_t waiting)
    : most_waiting_(waiting) {
  for (std::size_t i = 0; i < workers; ++i)
    workers_.emplace_back([this] { Work(); });
}

BoundedTaskQueue::~BoundedTaskQueue() {
  shutdown();
}

void BoundedTaskQueue::enqueue(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return tasks_.size() < most_waiting_ || ending_; });
  if (ending_) {
    // No worker takes it any more; the connection is still answered (and
    // closed) rather than left open.
    lock.unlock();
    task();
    return;
  }
  tasks_.push_back(std::move(task));
  task_ready_.notify_one();
}

bool BoundedTaskQueue::TryEnqueue(std::function<void()> task) {
  const std::lock_guard lock(mutex_);
  if (tasks_.size() >= most_waiting_ || ending_) return false;
  tasks_.push_back(std::move(task));
  task_ready_.notify_one();
  return true;
}

void BoundedTaskQueue::shutdown() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  task_ready_.notify_all();
  room_.notify_all();
  for (std::thread& worker : workers_) {
    // The destructor calls shutdown again after an explicit call; threads already joined are
    // passed over.
    if (worker.joinable()) worker.join();
  }
}

void BoundedTaskQueue::Work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      task_ready_.wait(lock, [this] { return !tasks_.empty() || ending_; });
      // Empty here means ending_ is set; until the line is empty, workers go on taking tasks even
      // during shutdown.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    room_.notify_one();
    task();
  }
}

}  // namespace orvex::web
