#include "app/UserPrefs.h"

#include "base/AppTexts.h"

namespace app {

UserPrefs::UserPrefs(platform::Registry& registry)
    : store_(registry, std::string(base::kRegIniPath) + "\\" + std::string(base::kApplicationTitle)) {}

}  // namespace app
