#pragma once
// Reads a lab folder's lab.json into a LabModel and checks it against the lab contract.
// A lab that breaks it is refused with a LabError naming the file, the key and the fault;
// keys the contract does not know are ignored and listed in the model's warnings.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/InputFile.h"
#include "platform/lab/LabModel.h"

namespace platform::lab {

inline constexpr InputLimit kLabJsonLimit{16 * kMiB, "a lab.json"};

// `labDir` is the folder holding lab.json; registry files are checked to exist there.
LabModel ReadLabJson(const std::filesystem::path& labDir);
// The same for text already read; `fileName` is what messages call the file.
LabModel ParseLabJson(std::string_view text, const std::string& fileName, const std::filesystem::path& labDir);

}  // namespace platform::lab
