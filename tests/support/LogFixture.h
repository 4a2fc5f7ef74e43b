#pragma once
// Points the process's log at a fresh file and starts each test with forced logging
// undecided and no switch on the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/ForcedLogging.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace apptest {

class LogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    base::TVozLog::Instance().SetFileName(logFile_);
    UseCommandLine({});
  }
  void TearDown() override {
    UseCommandLine({});
    base::TVozLog::Instance().SetFileName(base::TVozLog::DefaultFileName());
  }

  // The arguments after the program's name; forced logging is decided again at next use.
  static void UseCommandLine(std::initializer_list<const char*> arguments) {
    std::vector<const char*> argv(arguments.size() + 1, "quorvane");
    std::copy(arguments.begin(), arguments.end(), argv.begin() + 1);
    base::SetCommandLine(static_cast<int>(argv.size()), argv.data());
    base::ResetForcedLogging();
  }

  std::string LogText() const {
    return std::filesystem::exists(logFile_) ? testsupport::ReadFile(logFile_) : std::string();
  }

  testsupport::TempDir dir_;
  const std::filesystem::path logFile_ = dir_ / "quorvane.Log";
};

}  // namespace apptest
