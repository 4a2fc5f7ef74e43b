#pragma once
// The program's error with a message and up to two context texts. Making one writes
// it to the log at once, whether it is later caught, shown or ignored; when that
// write fails, the log's error is thrown in its place.
#include <stdexcept>
#include <string>

namespace base {

class EErrorMessageException : public std::runtime_error {
 public:
  explicit EErrorMessageException(const std::string& message, std::string context1 = {},
                                  std::string context2 = {});

  const std::string& Context1() const noexcept { return context1_; }
  const std::string& Context2() const noexcept { return context2_; }

 private:
  std::string context1_;
  std::string context2_;
};

}  // namespace base
