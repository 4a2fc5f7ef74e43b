#include "discovery/MachineTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace discovery {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

void MachineTree::Touch(std::unique_lock<std::mutex>& lock) {
  ++version_;
  if (updateDepth_ > 0) {
    changedWhileSuspended_ = true;
    return;
  }
  std::function<void()> changed = changed_;
  lock.unlock();
  if (changed) changed();
}

NodeKey MachineTree::Add(NodeKey parent, std::string caption, std::string value, int32_t data, int image) {
  std::unique_lock lock(mutex_);
  if (parent != kNoNode && !nodes_.contains(parent)) return kNoNode;
  const NodeKey key = nextKey_++;
  TreeNode& node = nodes_[key];
  node.key = key;
  node.parent = parent;
  node.caption = std::move(caption);
  node.value = std::move(value);
  node.data = data;
  node.image = image;
  if (parent == kNoNode) roots_.push_back(key);
  else nodes_[parent].children.push_back(key);
  Touch(lock);
  return key;
}

void MachineTree::FreeLocked(NodeKey key) {
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return;
  for (const NodeKey child : std::vector<NodeKey>(it->second.children)) FreeLocked(child);
  nodes_.erase(key);
}

void MachineTree::Free(NodeKey key) {
  std::unique_lock lock(mutex_);
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return;
  std::vector<NodeKey>& siblings = it->second.parent == kNoNode ? roots_ : nodes_[it->second.parent].children;
  std::erase(siblings, key);
  FreeLocked(key);
  Touch(lock);
}

void MachineTree::Clear() {
  std::unique_lock lock(mutex_);
  nodes_.clear();
  roots_.clear();
  Touch(lock);
}

std::optional<TreeNode> MachineTree::Node(NodeKey key) const {
  std::lock_guard lock(mutex_);
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return std::nullopt;
  return it->second;
}

std::vector<NodeKey> MachineTree::Roots() const {
  std::lock_guard lock(mutex_);
  return roots_;
}

std::vector<NodeKey> MachineTree::Children(NodeKey key) const {
  std::lock_guard lock(mutex_);
  const auto it = nodes_.find(key);
  return it == nodes_.end() ? std::vector<NodeKey>{} : it->second.children;
}

int MachineTree::Level(NodeKey key) const {
  std::lock_guard lock(mutex_);
  int level = -1;
  for (auto it = nodes_.find(key); it != nodes_.end(); it = nodes_.find(it->second.parent)) ++level;
  return level;
}

size_t MachineTree::NodeCount() const {
  std::lock_guard lock(mutex_);
  return nodes_.size();
}

bool MachineTree::Contains(NodeKey key) const {
  std::lock_guard lock(mutex_);
  return nodes_.contains(key);
}

void MachineTree::SetCaption(NodeKey key, std::string caption) {
  std::unique_lock lock(mutex_);
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return;
  it->second.caption = std::move(caption);
  Touch(lock);
}

void MachineTree::SetValue(NodeKey key, std::string value) {
  std::unique_lock lock(mutex_);
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return;
  it->second.value = std::move(value);
  Touch(lock);
}

void MachineTree::SetImage(NodeKey key, int image) {
  std::unique_lock lock(mutex_);
  const auto it = nodes_.find(key);
  if (it == nodes_.end()) return;
  it->second.image = image;
  Touch(lock);
}

NodeKey MachineTree::FindRoot(std::string_view caption) const {
  std::lock_guard lock(mutex_);
  for (const NodeKey key : roots_)
    if (SameText(nodes_.at(key).caption, caption)) return key;
  return kNoNode;
}

NodeKey MachineTree::FindChild(NodeKey parent, std::string_view caption) const {
  std::lock_guard lock(mutex_);
  const auto it = nodes_.find(parent);
  if (it == nodes_.end()) return kNoNode;
  for (const NodeKey key : it->second.children)
    if (SameText(nodes_.at(key).caption, caption)) return key;
  return kNoNode;
}

NodeKey MachineTree::FindLevelOne(std::string_view caption) const {
  std::lock_guard lock(mutex_);
  for (const NodeKey root : roots_)
    for (const NodeKey key : nodes_.at(root).children)
      if (SameText(nodes_.at(key).caption, caption)) return key;
  return kNoNode;
}

std::vector<TreeNode> MachineTree::Snapshot() const {
  std::lock_guard lock(mutex_);
  std::vector<TreeNode> out;
  out.reserve(nodes_.size());
  std::vector<NodeKey> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const NodeKey key = stack.back();
    stack.pop_back();
    const TreeNode& node = nodes_.at(key);
    out.push_back(node);
    stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
  }
  return out;
}

uint64_t MachineTree::Version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void MachineTree::SetChangedHandler(std::function<void()> changed) {
  std::lock_guard lock(mutex_);
  changed_ = std::move(changed);
}

void MachineTree::BeginUpdate() {
  std::lock_guard lock(mutex_);
  ++updateDepth_;
}

void MachineTree::EndUpdate() {
  std::unique_lock lock(mutex_);
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !changedWhileSuspended_) return;
  changedWhileSuspended_ = false;
  std::function<void()> changed = changed_;
  lock.unlock();
  if (changed) changed();
}

bool MachineTree::UpdatesSuspended() const {
  std::lock_guard lock(mutex_);
  return updateDepth_ > 0;
}

int CompareNodes(int imageA, std::string_view textA, int imageB, std::string_view textB, bool descending) {
  const bool detailA = imageA == kImageDetail;
  const bool detailB = imageB == kImageDetail;
  if (detailA != detailB) return detailA ? -1 : 1;
  if (descending) std::swap(textA, textB);
  const std::string a(textA);
  const std::string b(textB);
  return std::strcoll(a.c_str(), b.c_str());
}

bool MaySelect(const MachineTree& tree, std::span<const NodeKey> selected, NodeKey candidate) {
  const std::optional<TreeNode> node = tree.Node(candidate);
  if (!node) return false;
  const int image = node->image;
  if (selected.empty()) return image == kImageProvider || image == kImageDomain || IsMachineImage(image);
  const std::optional<TreeNode> first = tree.Node(selected.front());
  if (!first) return image == kImageProvider || image == kImageDomain || IsMachineImage(image);
  if (first->image == kImageProvider) return false;
  if (IsMachineImage(first->image)) return IsMachineImage(image);
  if (first->image == kImageDomain) return image == kImageDomain;
  return false;
}

}  // namespace discovery
