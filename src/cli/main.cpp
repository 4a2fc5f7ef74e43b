#include <unistd.h>

#include <iostream>

#include "base/AppPaths.h"
#include "base/ForcedLogging.h"
#include "cli/Command.h"

namespace {
constexpr std::string_view kDataDirOption = "--data-dir";
}

int main(int argc, char** argv) {
  base::SetCommandLine(argc, argv);
  cli::Io io{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, &std::cin, isatty(STDIN_FILENO) == 1};
  // The options of every command: -FORCELOG and --data-dir DIR (or --data-dir=DIR).
  cli::Args args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (base::IsForceLogSwitch(arg)) continue;
    if (arg == kDataDirOption || arg.starts_with(std::string(kDataDirOption) + "=")) {
      const bool separate = arg == kDataDirOption;
      if (separate && i + 1 >= argc) {
        io.err << "quorvane-cli: " << kDataDirOption << " needs a value\n";
        return cli::kExitUsage;
      }
      const std::string_view folder = separate ? std::string_view(argv[++i]) : arg.substr(kDataDirOption.size() + 1);
      base::AppPaths::SetApplicationFolder(folder);
      continue;
    }
    args.emplace_back(arg);
  }
  return cli::RunCli(args, io);
}
