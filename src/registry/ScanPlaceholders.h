#pragma once
// Texts shown in result rows in place of data that could not be read.
#include <string_view>

namespace registry {

// The product key or product ID could not be read.
inline constexpr std::string_view kRegistryInfoUnavailable = "Registry info unavailable";
// The product name, or a value's text, could not be read.
inline constexpr std::string_view kNoFetch = "NO FETCH";
// Shown in a product key row instead of kNoFetch for the product name.
inline constexpr std::string_view kProductNameNotAvailable = "Product Name N/A";
// Shown in a known license names row instead of kNoFetch.
inline constexpr std::string_view kFailedToReadData = "Failed to Read Data";

}  // namespace registry
