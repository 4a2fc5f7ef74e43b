#include <unistd.h>

#include <iostream>

#include "base/ForcedLogging.h"
#include "cli/Command.h"

int main(int argc, char** argv) {
  base::SetCommandLine(argc, argv);
  cli::Io io{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, &std::cin, isatty(STDIN_FILENO) == 1};
  cli::Args args;
  for (int i = 1; i < argc; ++i)
    if (!base::IsForceLogSwitch(argv[i])) args.emplace_back(argv[i]);
  return cli::RunCli(args, io);
}
