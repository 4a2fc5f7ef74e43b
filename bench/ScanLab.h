#pragma once
// The large network the scan benchmarks run on: a generated lab of identical Windows 7
// machines WS0001, WS0002, ... in domain CORP, each with two Digital Product IDs (Windows
// and Office) and a few dozen keys without one below the scanner's start key.
#include <filesystem>

namespace app {
class MainController;
}

namespace bench {

inline constexpr int kScanLabProductKeys = 2;  // Digital Product IDs on each machine

// Writes the lab into `dir`; every network call of its machines takes `latencyMs`.
void WriteScanLab(const std::filesystem::path& dir, int machines, int latencyMs);
// Queues the lab's machines as a drop from the machine tree does.
void QueueScanLabMachines(app::MainController& controller, int machines);

}  // namespace bench
