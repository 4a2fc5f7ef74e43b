#pragma once
// What a lab call marked "raise" in its machine's faults throws instead of answering: the
// backend failing inside, as no Windows call does, so that callers' handling of such an
// error can be reached from a lab.
#include <stdexcept>
#include <string>

namespace platform::lab {

class LabCallRaised : public std::runtime_error {
 public:
  LabCallRaised(const std::string& machine, const std::string& call)
      : std::runtime_error("lab machine " + machine + ": the " + call + " call raised an error") {}
};

}  // namespace platform::lab
