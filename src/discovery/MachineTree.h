#pragma once
// The machine tree without a window: providers at the root, their domains below, the
// machines below those, and each machine's facts as detail rows. Nodes carry a caption,
// a value, a data word (a record's ID) and an image that tells their kind.
//
// Threads: every call is one indivisible operation under the tree's lock, so a loader may
// add nodes while the window reads. Nodes are named by keys that are never reused while
// the tree lives; a key of a freed node simply finds nothing.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace discovery {

using NodeKey = int32_t;
inline constexpr NodeKey kNoNode = 0;

// Node kinds by image.
inline constexpr int kImageDetail = -1;
inline constexpr int kImageProvider = 0;
inline constexpr int kImageMachine = 1;
inline constexpr int kImageDomain = 2;
inline constexpr int kImageUnreachable = 3;
inline constexpr int kImageAppsFolder = 63;

inline bool IsMachineImage(int image) { return image == kImageMachine || image == kImageUnreachable; }

struct TreeNode {
  NodeKey key = kNoNode;
  NodeKey parent = kNoNode;
  std::vector<NodeKey> children;
  std::string caption;
  std::string value;
  int32_t data = 0;
  int image = kImageDetail;
};

class MachineTree {
 public:
  MachineTree() = default;
  MachineTree(const MachineTree&) = delete;
  MachineTree& operator=(const MachineTree&) = delete;

  // A new last child of `parent` (kNoNode: a new root). kNoNode when the parent is gone.
  NodeKey Add(NodeKey parent, std::string caption, std::string value, int32_t data, int image);
  // Frees the node with its subtree.
  void Free(NodeKey key);
  void Clear();

  std::optional<TreeNode> Node(NodeKey key) const;
  std::vector<NodeKey> Roots() const;
  std::vector<NodeKey> Children(NodeKey key) const;
  // 0 for a root, -1 for no such node.
  int Level(NodeKey key) const;
  size_t NodeCount() const;
  bool Contains(NodeKey key) const;

  void SetCaption(NodeKey key, std::string caption);
  void SetValue(NodeKey key, std::string value);
  void SetImage(NodeKey key, int image);

  // The first root whose caption equals `caption` ignoring case; kNoNode when none.
  NodeKey FindRoot(std::string_view caption) const;
  // The first child of `parent` whose caption equals `caption` ignoring case.
  NodeKey FindChild(NodeKey parent, std::string_view caption) const;
  // The first node at level 1, depth-first, whose caption equals `caption` ignoring case.
  NodeKey FindLevelOne(std::string_view caption) const;

  // Every node, parents before children, children in insertion order.
  std::vector<TreeNode> Snapshot() const;
  // Grows with every change.
  uint64_t Version() const;

  // Held back while updates are suspended (see DataTable), then sent once. Runs on the
  // thread that made the change, outside the tree's lock.
  void SetChangedHandler(std::function<void()> changed);
  void BeginUpdate();
  void EndUpdate();
  bool UpdatesSuspended() const;

 private:
  void FreeLocked(NodeKey key);
  void Touch(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::unordered_map<NodeKey, TreeNode> nodes_;
  std::vector<NodeKey> roots_;
  NodeKey nextKey_ = 1;
  uint64_t version_ = 0;
  int updateDepth_ = 0;
  bool changedWhileSuspended_ = false;
  std::function<void()> changed_;
};

// The compare rule of siblings: detail rows (image -1) before every other node; within a
// class by `text` of each, case-sensitive and locale-aware, swapped when descending.
// Negative, zero or positive.
int CompareNodes(int imageA, std::string_view textA, int imageB, std::string_view textB, bool descending);

// The selection rule: may `candidate` join the selection `selected` (in selection order)?
bool MaySelect(const MachineTree& tree, std::span<const NodeKey> selected, NodeKey candidate);

}  // namespace discovery
