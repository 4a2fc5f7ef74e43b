#include "platform/lab/LabWmi.h"

#include <cctype>

namespace platform::lab {
namespace {

constexpr WinError kWbemInvalidQuery = 0x80041017;
constexpr const char* kInvalidQueryText = "Invalid query ";

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) ++pos;
    const size_t start = pos;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) == 0) ++pos;
    if (pos > start) words.push_back(text.substr(start, pos - start));
  }
  return words;
}

}  // namespace

std::string WqlClass(std::string_view query) {
  const auto words = Words(query);
  if (words.size() < 4 || !SameName(words[0], "select")) return {};
  for (size_t i = 2; i + 1 < words.size(); ++i) {
    if (SameName(words[i], "from")) return std::string(words[i + 1]);
  }
  return {};
}

WinError LabWmi::Connect(std::string_view machineName, std::string_view /*user*/, std::string_view /*password*/,
                         WmiService& service, std::string& message, CallTimeout timeout) {
  service = WmiService{};
  message.clear();
  LabWorld::Machine* machine = world_->FindSystem(machineName);
  if (machine == nullptr) {
    message = SystemMessage(kRpcServerUnavailable);
    return kRpcServerUnavailable;
  }
  if (const WinError error = world_->Delay(*machine, timeout)) {
    message = SystemMessage(error);
    return error;
  }
  if (const WinError error = LabWorld::Fault(*machine, LabCall::kWmi)) {
    message = SystemMessage(error);
    return error;
  }
  // A machine without `wmi` has no WMI to talk to; the message stays empty.
  if (!machine->traits().wmi) return kRpcServerUnavailable;
  service = WmiService{handles_.Add(Entry{machine, timeout})};
  return kErrorSuccess;
}

WinError LabWmi::FirstObject(WmiService service, std::string_view query, std::optional<WmiObject>& object,
                             std::string& message) {
  object.reset();
  message.clear();
  const auto entry = handles_.Get(service.value);
  if (!entry) {
    message = SystemMessage(kErrorInvalidHandle);
    return kErrorInvalidHandle;
  }
  if (const WinError error = world_->Delay(*entry->machine, entry->timeout)) {
    message = SystemMessage(error);
    return error;
  }
  const std::string cls = WqlClass(query);
  if (cls.empty()) {
    message = kInvalidQueryText;
    return kWbemInvalidQuery;
  }
  const auto& classes = *entry->machine->traits().wmi;
  const auto it = classes.find(cls);
  if (it != classes.end()) object = it->second;
  return kErrorSuccess;
}

void LabWmi::Close(WmiService service) { handles_.Remove(service.value); }

}  // namespace platform::lab
