#include "support/TestLab.h"

#include <stdexcept>

#include "platform/lab/LabRegistry.h"

namespace testsupport {

TestLab::TestLab(const std::string& labJson) {
  WriteFile(dir_ / "lab.json", labJson);
  lab_ = platform::lab::LoadLab(dir_.path(), clock_);
  registry_ = std::make_shared<FaultInjectingRegistry>(lab_.network.registry);
  network_ = lab_.network;
  network_.registry = registry_;
}

platform::RegKey TestLab::Store(std::string_view machine) const {
  platform::lab::LabWorld::Machine* found = lab_.world->Find(machine);
  if (found == nullptr) throw std::invalid_argument("the lab has no machine " + std::string(machine));
  uint32_t generation = 0;
  return lab_.world->WritableRegistryRoot(*found, generation);
}

void TestLab::Set(std::string_view machine, std::string_view keyPath, const platform::RegValue& value) const {
  platform::RegKey key;
  if (platform::CreateKey(Store(machine), keyPath, key) != 0 || key->SetValue(value) != 0)
    throw std::runtime_error("cannot set a value below " + std::string(keyPath));
}

void TestLab::CreateKey(std::string_view machine, std::string_view keyPath) const {
  platform::RegKey key;
  if (platform::CreateKey(Store(machine), keyPath, key) != 0)
    throw std::runtime_error("cannot create " + std::string(keyPath));
}

void TestLab::DeleteTree(std::string_view machine, std::string_view keyPath) const {
  platform::DeleteTree(Store(machine), keyPath);
}

size_t TestLab::OpenHandles() const {
  return dynamic_cast<const platform::lab::LabRegistry&>(registry_->inner()).OpenHandles();
}

}  // namespace testsupport
