#pragma once
// Export writers for app::ExportTools that wait at a gate before their first data row, so
// that a test holds an export in the middle of its file without any time passing. They
// write through the program's own writers.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/export/ExportTools.h"
#include "support/Wait.h"

namespace testsupport {

class GatedExportWriter {
 public:
  void Close() {
    std::lock_guard lock(state_->mutex);
    state_->open = false;
  }
  void Open() {
    {
      std::lock_guard lock(state_->mutex);
      state_->open = true;
    }
    state_->changed.notify_all();
  }
  // Until an export waits at the closed gate.
  bool WaitHeld() {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kWaitDeadline, [this] { return state_->held > 0; });
  }
  // The maker to give the tools; its writers keep the gate's state alive as long as they run.
  app::ExportWriterMaker Maker() const {
    return [state = state_](app::ExportFormat format, const std::filesystem::path& target,
                            const app::ExportSettings& settings) -> std::unique_ptr<app::ExportWriter> {
      return std::make_unique<Writer>(state, app::MakeExportWriter(format, target, settings));
    };
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    int held = 0;
  };

  class Writer final : public app::ExportWriter {
   public:
    Writer(std::shared_ptr<State> state, std::unique_ptr<app::ExportWriter> inner)
        : state_(std::move(state)), inner_(std::move(inner)) {}
    void Begin(std::span<const app::ExportColumn> columns) override { inner_->Begin(columns); }
    void GroupRow(uint32_t level, std::string_view text) override { inner_->GroupRow(level, text); }
    void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override {
      if (!passed_) {
        std::unique_lock lock(state_->mutex);
        ++state_->held;
        state_->changed.notify_all();
        state_->changed.wait(lock, [this] { return state_->open; });
        --state_->held;
        passed_ = true;
      }
      inner_->DataRow(cells, level);
    }
    void Finish() override { inner_->Finish(); }

   private:
    std::shared_ptr<State> state_;
    std::unique_ptr<app::ExportWriter> inner_;
    bool passed_ = false;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testsupport
