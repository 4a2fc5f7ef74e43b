#include "app/ConnectionCheckJob.h"

namespace app {

ConnectionCheckJob::~ConnectionCheckJob() {
  if (worker_) worker_->Terminate();
}

bool ConnectionCheckJob::Start(queue::MachineConnectionCheck check, bool queueLeftActive, Events events) {
  if (Running()) return false;
  queueLeftActive_ = queueLeftActive;
  events_ = std::move(events);
  worker_ = std::make_unique<queue::TRemoteConnectionCheckThread>(
      queue_, std::move(check), ui_,
      queue::TRemoteConnectionCheckThread::Events{events_.rowWritten, [this] { WorkerEnded(); }});
  return true;
}

void ConnectionCheckJob::Stop() {
  if (worker_) worker_->Terminate();
}

void ConnectionCheckJob::StopAndWait() {
  if (!worker_) return;
  worker_->Terminate();
  WorkerEnded();
}

// The worker is waited for before it is freed, so its thread never outlives it.
void ConnectionCheckJob::WorkerEnded() {
  if (!worker_) return;
  worker_->WaitFor();
  worker_.reset();
  const std::function<void()> ended = std::move(events_.ended);
  events_ = {};
  if (ended) ended();
}

}  // namespace app
