#include "base/EErrorMessageException.h"

#include "base/Log.h"

namespace base {

EErrorMessageException::EErrorMessageException(const std::string& message, std::string context1,
                                               std::string context2)
    : std::runtime_error(message), context1_(std::move(context1)), context2_(std::move(context2)) {
  LogError(message, context1_, context2_);
}

}  // namespace base
