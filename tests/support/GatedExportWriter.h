#pragma once
// Export writers for app::ExportTools that wait at a gate before their first data row, so
// that a test holds an export in the middle of its file without any time passing. They
// write through the program's own writers.
#include <memory>

#include "app/export/ExportTools.h"
#include "support/Gate.h"

namespace testsupport {

class GatedExportWriter : public Gate {
 public:
  // The maker to give the tools; its writers keep the gate alive as long as they run.
  app::ExportWriterMaker Maker() const {
    return [gate = static_cast<const Gate&>(*this)](app::ExportFormat format, const std::filesystem::path& target,
                                                     const app::ExportSettings& settings)
               -> std::unique_ptr<app::ExportWriter> {
      return std::make_unique<Writer>(gate, app::MakeExportWriter(format, target, settings));
    };
  }

 private:
  class Writer final : public app::ExportWriter {
   public:
    Writer(Gate gate, std::unique_ptr<app::ExportWriter> inner) : gate_(std::move(gate)), inner_(std::move(inner)) {}
    void Begin(std::span<const app::ExportColumn> columns) override { inner_->Begin(columns); }
    void GroupRow(uint32_t level, std::string_view text) override { inner_->GroupRow(level, text); }
    void DataRow(std::span<const tables::ValueRef> cells, uint32_t level) override {
      if (!passed_) {
        gate_.Pass();
        passed_ = true;
      }
      inner_->DataRow(cells, level);
    }
    void Finish() override { inner_->Finish(); }

   private:
    Gate gate_;
    std::unique_ptr<app::ExportWriter> inner_;
    bool passed_ = false;
  };
};

}  // namespace testsupport
