#include "base/UiQueue.h"

namespace base {

void PumpedUiQueue::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_one();
}

bool PumpedUiQueue::RunFront(std::unique_lock<std::mutex>& lock) {
  if (tasks_.empty()) return false;
  Task task = std::move(tasks_.front());
  tasks_.pop_front();
  lock.unlock();
  task();  // without the lock: a task may post more
  lock.lock();
  return true;
}

size_t PumpedUiQueue::PumpPending() {
  std::unique_lock lock(mutex_);
  size_t ran = 0;
  while (RunFront(lock)) ++ran;
  return ran;
}

bool PumpedUiQueue::PumpOne(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); })) return false;
  return RunFront(lock);
}

}  // namespace base
