#pragma once
// Seals a secret before it is stored and opens it again when read, with a key of the
// current user, so that the stored settings alone do not give it away. The program's
// composition root hands one in; code that stores secrets only knows this interface.
#include <optional>
#include <string>
#include <string_view>

namespace base {

class SecretProtector {
 public:
  virtual ~SecretProtector() = default;
  // The sealed form, or nullopt when it cannot be made (no key).
  virtual std::optional<std::string> Seal(std::string_view clear) = 0;
  // Whether a stored text is a sealed form (and not a secret stored as typed).
  virtual bool IsSealed(std::string_view stored) const = 0;
  // The secret of a sealed form, or nullopt when this key does not open it.
  virtual std::optional<std::string> Open(std::string_view stored) = 0;
};

}  // namespace base
