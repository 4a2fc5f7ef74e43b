#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <iostream>

#include "base/ForcedLogging.h"
#include "cli/Command.h"
#include "platform/OutputFile.h"

namespace {

// The terminal's width, so that a progress line never wraps; COLUMNS or 80 when it does not say.
size_t TerminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    try {
      if (const int value = std::stoi(columns); value > 0) return static_cast<size_t>(value);
    } catch (const std::exception&) {
    }
  }
  return 80;
}

}  // namespace

int main(int argc, char** argv) {
  base::SetCommandLine(argc, argv);
  // Standard output through a buffer that remembers why a write failed (a full disk).
  platform::FdStreamBuf outBuffer(STDOUT_FILENO);
  std::ostream out(&outBuffer);
  cli::Io io{out, std::cerr, isatty(STDERR_FILENO) == 1, &std::cin, isatty(STDIN_FILENO) == 1,
             [&outBuffer] { return outBuffer.Error() ? platform::SystemReason(outBuffer.Error()) : std::string(); }};
  io.errColumns = TerminalColumns(STDERR_FILENO);
  cli::Args args;
  for (int i = 1; i < argc; ++i)
    if (!base::IsForceLogSwitch(argv[i])) args.emplace_back(argv[i]);
  return cli::RunCli(args, io);
}
