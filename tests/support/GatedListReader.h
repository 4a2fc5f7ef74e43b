#pragma once
// A list file reader for app::ListFileTools that waits at a gate before it reads, so that
// a test holds a Load or Merge List in the middle of its read without any time passing.
#include "app/ListFileTools.h"
#include "support/Gate.h"

namespace testsupport {

class GatedListReader : public Gate {
 public:
  // The reader to give the tools; it keeps the gate alive as long as it runs.
  app::ListFileReader Reader() const {
    return [gate = static_cast<const Gate&>(*this)](const std::filesystem::path& file,
                                                     const std::vector<tables::Field>& fields,
                                                     const tables::ProgressFunction& progress) {
      gate.Pass();
      return tables::ReadTableFile(file, &fields, progress);
    };
  }
};

}  // namespace testsupport
