#pragma once
// The data-collection options (`tbOptions`): 18 true/false fields meant to hold one row,
// and the 32-bit option set built from them.
#include <cstdint>

#include "tables/FieldValue.h"

namespace tables {

class DataTable;

TableLayout OptionsLayout();

// Bit 0 is always set; each true field of the table's first row sets its bit (its
// position in OptionsLayout plus one: dcDescription 0x2 ... dcUseWMI 0x40000). No row: 0x1.
uint32_t DataCollectionOptions(const DataTable& options);

}  // namespace tables
