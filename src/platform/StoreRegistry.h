#pragma once
// The Registry calls over key stores: the one implementation of handles, access rights,
// the predefined roots, RegConnectRegistry and the values' ANSI form, shared by every
// backend that keeps its keys in a store (.reg files, hives, the lab, the user registry).
// A store's top key holds the predefined roots by their full names ("HKEY_CURRENT_USER",
// "HKEY_LOCAL_MACHINE", ...).
//
// What differs between backends is how a machine's store is reached, and a
// RegistryMachine says that: where its top key is now, how a write gets to it, and what a
// call waits for or fails with on the way (the lab's latency and faults). Handles remember
// their key's path, so that a store replaced underneath (the user registry re-reading its
// file, a lab machine given a copy of its own) is followed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/HandleTable.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace platform {

// One machine's registry as StoreRegistry reaches it; safe to call from many threads.
class RegistryMachine {
 public:
  // The kinds of call a machine may delay or fail before they reach its store.
  enum class Call { kOpen, kEnum, kQuery, kWrite };

  virtual ~RegistryMachine() = default;

  // The store's top key now, and a number that changes whenever the top is replaced.
  virtual RegKey Top(uint64_t& generation) = 0;
  // That number alone; by default through Top. A machine that can read it more cheaply
  // says so: every call on a handle checks it.
  virtual uint64_t Generation();
  // Runs a change against the top key; `generation` tells which top that was. By default
  // the change runs on Top().
  virtual WinError Change(const std::function<WinError(const RegKey& top)>& change, uint64_t& generation);
  // What a call to the machine waits for and fails with before it reaches the store;
  // nothing by default.
  virtual WinError Reach(Call call, CallTimeout timeout);
};

class StoreRegistry : public Registry {
 public:
  // The local computer's registry over a fixed top key, with no other machine to connect to.
  StoreRegistry(RegKey top, std::string computerName);
  // The local computer's registry as `local` reaches it.
  StoreRegistry(std::shared_ptr<RegistryMachine> local, std::string computerName);

  WinError ConnectRegistry(std::string_view machine, HKey root, HKey& result, CallTimeout timeout) override;
  WinError OpenKey(HKey parent, std::string_view subKey, RegSam access, HKey& result) override;
  WinError CreateKey(HKey parent, std::string_view subKey, RegSam access, std::span<const uint8_t> securityDescriptor,
                     HKey& result, bool* created) override;
  WinError DeleteKey(HKey parent, std::string_view subKey) override;
  WinError CloseKey(HKey key) override;
  WinError EnumKey(HKey key, uint32_t index, std::string& name) override;
  WinError EnumValue(HKey key, uint32_t index, RegValue& value) override;
  WinError EnumValueName(HKey key, uint32_t index, std::string& name) override;
  WinError QueryInfoKey(HKey key, RegKeyInfo& info) override;
  WinError QueryValue(HKey key, std::string_view valueName, RegData& data) override;
  WinError SetValue(HKey key, std::string_view valueName, const RegData& data) override;
  std::string ComputerName() const override { return computerName_; }

  // Keys and connected roots open now (the predefined roots are not counted).
  size_t OpenHandles() const { return handles_.Size(); }

 protected:
  // Whether `machine` (plain or \\UNC) is the local computer: by default an empty name or
  // the computer's name, ignoring case.
  virtual bool IsLocal(std::string_view machine) const;
  // Where the local computer keeps a predefined root, as a path from its top key; empty for
  // a root it does not serve. By default the root's full name.
  virtual std::string RootPath(HKey root) const;
  // The registry of another machine, for a connection to its HKEY_LOCAL_MACHINE or
  // HKEY_USERS, or why it cannot be reached. By default there is none (53).
  virtual WinError ConnectMachine(std::string_view machine, CallTimeout timeout,
                                  std::shared_ptr<RegistryMachine>& remote);

 private:
  // What a handle stands for. An entry never changes once issued: a call takes a shared
  // reference to it, not a copy, and a key found again replaces the whole entry.
  struct Entry {
    std::shared_ptr<RegistryMachine> machine;
    std::string path;  // from the top: "HKEY_CURRENT_USER\Software\Quorvane"
    RegKey key;        // null until opened in the top of `generation`
    uint64_t generation = 0;
    RegSam access = kKeyAllAccess;
    CallTimeout timeout = kDefaultCallTimeout;
  };
  using EntryRef = std::shared_ptr<const Entry>;

  // The entry behind a handle with its key current; 6 for a handle that is not open.
  WinError Resolve(HKey handle, EntryRef& entry);
  // Resolve, then the machine's delay and fault for the call, then the access check.
  WinError Use(HKey handle, RegistryMachine::Call call, RegSam needed, EntryRef& entry);
  HKey Issue(Entry entry) { return HKey{handles_.Add(std::make_shared<const Entry>(std::move(entry)))}; }

  const std::string computerName_;
  const std::shared_ptr<RegistryMachine> local_;
  HandleTable<EntryRef> handles_;
};

}  // namespace platform
