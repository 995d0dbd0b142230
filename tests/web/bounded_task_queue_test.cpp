#include "web/bounded_task_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>

namespace orvex::web {
namespace {

TEST(BoundedTaskQueueTest, HoldsNoMoreWaitingThanItsLine) {
  BoundedTaskQueue queue(2, 3);
  std::latch started(2);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> done{0};
  auto task = [&] {
    started.count_down();
    released.wait();
    ++done;
  };
  // Two tasks take the workers; three wait; the sixth finds no room.
  EXPECT_TRUE(queue.TryEnqueue(task));
  EXPECT_TRUE(queue.TryEnqueue(task));
  started.wait();
  auto waiting = [&] {
    released.wait();
    ++done;
  };
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(queue.TryEnqueue(waiting));
  EXPECT_FALSE(queue.TryEnqueue(waiting));
  release.set_value();
  queue.enqueue(waiting);  // waits for room, then goes in line
  queue.shutdown();
  EXPECT_EQ(done, 6);
}

TEST(BoundedTaskQueueTest, ATaskGivenAfterTheEndStillRuns) {
  BoundedTaskQueue queue(1, 1);
  queue.shutdown();
  bool ran = false;
  queue.enqueue([&ran] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace orvex::web
