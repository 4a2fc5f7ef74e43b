#include "tables/TableFileTypes.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "base/Utf8Text.h"
#include "tables/ResultTables.h"

namespace tables {

namespace {

struct Registry {
  std::mutex mutex;
  std::deque<TableFileType> types{  // a deque: FindTableFileType hands out stable pointers
      {".sif", "Status Information", &StatusQueueLayout},
      {".fcl", "Failed Computers List", &FailedComputersLayout},
  };
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterTableFileType(TableFileType type) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  type.extension = base::Utf8Lower(type.extension);
  r.types.push_back(std::move(type));
}

std::vector<TableFileType> TableFileTypes() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return {r.types.begin(), r.types.end()};
}

const TableFileType* FindTableFileType(const std::filesystem::path& path) {
  const std::string extension = base::Utf8Lower(path.extension().string());
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (const TableFileType& type : r.types)
    if (type.extension == extension) return &type;
  return nullptr;
}

const TableFileType* FindTableFileTypeByFields(const std::vector<Field>& fields) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (const TableFileType& type : r.types) {
    const std::vector<Field> own = type.layout().fields;
    if (std::ranges::equal(own, fields, [](const Field& a, const Field& b) { return base::EqualsIgnoreCase(a.name, b.name); }))
      return &type;
  }
  return nullptr;
}

}  // namespace tables
