// Keeps the naming rule that picks the cases ThreadSanitizer runs (tests/CMakeLists.txt):
// a case that starts a thread, directly or through the code it drives, must be in a suite
// whose name ends in "Threads" or "Stress". Every thread of the process is counted here, by
// standing in front of the C library's pthread_create, and a case outside such a suite that
// started one fails with its suite's name. Linked into the plain build's test programs only;
// the sanitizers put their own pthread_create in the same place.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string_view>

namespace {

std::atomic<unsigned long> threadsStarted{0};

bool IsThreadedSuite(std::string_view suite) {
  // A parameterised suite is "Prefix/Name".
  return suite.ends_with("Threads") || suite.ends_with("Stress");
}

class ThreadedSuiteCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { atStart_ = threadsStarted.load(); }

  // Called before the result is printed, so the failure belongs to the case.
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const unsigned long started = threadsStarted.load() - atStart_;
    if (started != 0 && !IsThreadedSuite(test.test_suite_name()))
      ADD_FAILURE() << "this case started " << started << " thread(s): its suite " << test.test_suite_name()
                    << " must end in Threads (or Stress) so that ThreadSanitizer runs it";
  }

 private:
  unsigned long atStart_ = 0;
};

[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadedSuiteCheck);
  return true;
}();

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  threadsStarted.fetch_add(1);
  return next(thread, attributes, start, argument);
}
