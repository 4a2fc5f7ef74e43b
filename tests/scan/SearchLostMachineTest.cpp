// The registry walk over a machine that stops answering part-way (a lab machine whose
// faults start after a number of calls): the walk ends at the first call that says the
// machine is gone, keeps what it found before, and says why; a refusal is no loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/RegValueData.h"
#include "registry/RegistryContext.h"
#include "scan/SearchRegistry.h"
#include "support/TestLab.h"

namespace {

constexpr int kApps = 20;

// LOSTPC holds SOFTWARE\Vendor\App00..App19, each with a licence key; from its
// `afterCalls`th call on, every registry call fails with `code`.
std::string Lab(platform::WinError code, int afterCalls) {
  const std::string faults =
      code == 0 ? "{}"
                : R"({"registry_connect": )" + std::to_string(code) + R"(, "registry_open": )" + std::to_string(code) +
                      R"(, "registry_enum": )" + std::to_string(code) + R"(, "registry_query": )" +
                      std::to_string(code) + R"(, "after_calls": )" + std::to_string(afterCalls) + "}";
  return R"({"local": {"computer": "ADMIN-WS"}, "machines": [{"name": "LOSTPC", "domain": "LAB", "faults": )" + faults +
         "}]}";
}

struct Walked {
  scan::WalkResult result;
  std::vector<std::string> visited;
  std::vector<std::string> found;
  size_t openHandles = 0;
};

Walked Walk(platform::WinError code, int afterCalls) {
  testsupport::TestLab lab(Lab(code, afterCalls));
  for (int i = 0; i < kApps; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    lab.Set("LOSTPC", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App" + n,
            platform::MakeStringValue("LicenseKey", "L-" + n));
  }
  const registry::RegistryContext context(lab.network());
  Walked walked;
  scan::WalkRequest request;
  request.machine = "LOSTPC";
  request.startKey = "SOFTWARE\\Vendor";
  request.pattern = "*key";
  request.onFound = [&](const scan::FoundValue& value) { walked.found.push_back(value.keyPath); };
  request.onKeyVisited = [&](std::string_view, std::string_view, std::string_view path) {
    walked.visited.emplace_back(path);
  };
  walked.result = scan::SearchRegistry(context, request);
  walked.openHandles = lab.OpenHandles();
  return walked;
}

bool IsPrefix(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

TEST(SearchLostMachine, TheWalkEndsAtTheFirstCallThatFindsTheMachineGone) {
  const Walked complete = Walk(0, 0);
  ASSERT_TRUE(complete.result);
  ASSERT_EQ(complete.found.size(), static_cast<size_t>(kApps));

  const struct {
    platform::WinError code;
    bool gone;
  } cases[] = {
      {platform::kRpcServerUnavailable, true},
      {platform::kRpcCallFailed, true},
      {platform::kErrorBadNetPath, true},
      {platform::kErrorNetNameDeleted, true},
      {platform::kErrorTimeout, true},
      {platform::kErrorConnectionAborted, true},
      // Answers, not a lost machine: the keys are skipped and the walk goes on.
      {platform::kErrorAccessDenied, false},
      {platform::kErrorFileNotFound, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const Walked walked = Walk(c.code, 30);  // a few keys into the walk
    EXPECT_TRUE(walked.result);
    EXPECT_EQ(walked.openHandles, 0u);
    EXPECT_TRUE(IsPrefix(walked.found, complete.found));
    EXPECT_FALSE(walked.found.empty());
    EXPECT_LT(walked.found.size(), complete.found.size());
    if (c.gone) {
      EXPECT_EQ(walked.result.lost, c.code);
      EXPECT_TRUE(IsPrefix(walked.visited, complete.visited));
      EXPECT_LT(walked.visited.size(), complete.visited.size());
    } else {
      EXPECT_EQ(walked.result.lost, 0u);
      EXPECT_EQ(walked.visited, complete.visited);
    }
  }
}

TEST(SearchLostMachine, AMachineGoneBeforeTheWalkLetsItNotStart) {
  const Walked walked = Walk(platform::kErrorBadNetPath, 0);
  EXPECT_FALSE(walked.result);
  EXPECT_EQ(walked.result.lost, 0u);
  EXPECT_TRUE(walked.visited.empty());
}

}  // namespace
