#pragma once
// Points the process's log at a fresh file for the test, so that forced records (the
// account lookups force one) never write beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/LastError.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace winsectest {

class LogToTempFile : public ::testing::Test {
 protected:
  void SetUp() override {
    base::TVozLog::Instance().SetFileName(logFile_);
    base::StoreLastError(0, "");
  }
  void TearDown() override { base::TVozLog::Instance().SetFileName(base::TVozLog::DefaultFileName()); }

  std::string LogText() const {
    return std::filesystem::exists(logFile_) ? testsupport::ReadFile(logFile_) : std::string();
  }

  testsupport::TempDir dir_;
  const std::filesystem::path logFile_ = dir_ / "quorvane.Log";
};

}  // namespace winsectest
