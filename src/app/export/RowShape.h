#pragma once
// A writer is handed one cell per column it began with; anything else is a caller's fault.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace app {

inline void CheckRowShape(size_t cells, size_t columns) {
  if (cells != columns)
    throw std::invalid_argument("an export row of " + std::to_string(cells) + " cells for " +
                                std::to_string(columns) + " columns");
}

}  // namespace app
