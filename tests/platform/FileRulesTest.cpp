// The reading and writing rule every file of the program goes through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/InputFile.h"
#include "platform/OutputFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::FileError;
using testsupport::TempDir;

// Checks the reading and writing functions of the platform layer against real files, links, pipes
// and devices in a temporary directory. Reading tests compare the exact text of the FileError,
// with this 16-byte limit as the default. Writing tests fill an AtomicFileWriter's stream, call
// Commit, and then look at the target's content, mode and link state. The signal test leaves out
// Commit and ends a child process in the middle of a write.
constexpr platform::InputLimit kSmall{16, "a test file"};

// Turns the outcome into one comparable string: the error's text, or "(read)" when no error came,
// so an unexpected success shows up as a mismatch. Exceptions of other types pass through and fail
// the test.
std::string ReadError(const fs::path& path, const platform::InputLimit& limit = kSmall) {
  try {
    platform::ReadInputFile(path, limit);
  } catch (const FileError& e) {
    return e.what();
  }
  return "(read)";
}

mode_t Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type bits and keeps the permission bits together with setuid, setgid
  // and sticky. stat follows links, so a link reports its target's mode.
  return info.st_mode & 07777;
}

// Every kind of thing that is not a small regular file is refused, quickly, saying what it is.
TEST(InputFile, RefusesWhatIsNotASmallRegularFile) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  // /dev/zero never reaches an end, so the refusal cannot depend on reading it to the end first.
  fs::create_symlink("/dev/zero", dir / "zero");
  // A pipe without a writer blocks a plain open for reading, which would hang the test instead of
  // failing it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "loop2", dir / "loop1");
  fs::create_symlink(dir / "loop1", dir / "loop2");
  fs::create_symlink(dir / "gone", dir / "dangling");
  // 17 and 16 bytes lie on either side of the limit: the first is refused, the second is read
  // whole, so the limit is inclusive.
  testsupport::WriteFile(dir / "big", std::string(17, 'x'));
  testsupport::WriteFile(dir / "fits", std::string(16, 'x'));
  const struct {
    const char* name;
    std::string says;
  } cases[] = {
      {"folder", "this is a folder, not a file"},
      {"zero", "this is a device, not a file"},
      {"pipe", "this is a pipe, not a file"},
      {"loop1", "the symbolic links loop (Too many levels of symbolic links)"},
      {"dangling", "this is a symbolic link to a file that does not exist"},
      {"missing", "the file does not exist"},
      {"big", "the file is larger than a test file can be (at most 16 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(dir / c.name), c.says) << c.name;
  EXPECT_EQ(platform::ReadInputFile(dir / "fits", kSmall), std::string(16, 'x'));
}

TEST(InputFile, ClipsLongTextInMessages) {
  EXPECT_EQ(platform::ClippedText("short"), "short");
  EXPECT_EQ(platform::ClippedText(std::string(100, 'a'), 10), "aaaaaaaaaa... (90 more bytes)");
  // Each letter here takes two bytes. The limit of 2 counts characters and keeps four bytes, while
  // the remainder is given in bytes: 6 - 4 = 2.
  EXPECT_EQ(platform::ClippedText("\xC3\xA4\xC3\xA4\xC3\xA4", 2), "\xC3\xA4\xC3\xA4... (2 more bytes)");  // whole characters
}

TEST(OutputFile, WritesThroughASymbolicLinkKeepingTheTargetsMode) {
  TempDir dir;
  testsupport::WriteFile(dir / "target", "old");
  fs::permissions(dir / "target", fs::perms(0640));
  // The relative target is resolved from the link's own directory, not from the working directory
  // of the test.
  fs::create_symlink("target", dir / "link");
  platform::AtomicFileWriter writer(dir / "link");
  writer.Stream() << "new";
  writer.Commit();
  // The writer is still alive here, so these checks see what Commit did and owe nothing to its
  // destructor.
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(testsupport::ReadFile(dir / "target"), "new");
  EXPECT_EQ(Mode(dir / "target"), 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);  // no temporary left
}

TEST(OutputFile, OwnerOnlyMakesAnyFileOwnerOnly) {
  TempDir dir;
  testsupport::WriteFile(dir / "secret.acr", "old");
  // The existing file starts open to everybody, which shows that OwnerOnly overrides the rule of
  // keeping the target's mode. The second name covers a file that does not exist yet.
  fs::permissions(dir / "secret.acr", fs::perms(0666));
  for (const char* name : {"secret.acr", "new.acr"}) {
    platform::AtomicFileWriter writer(dir / name, platform::FileAccess::OwnerOnly);
    writer.Stream() << "sealed";
    writer.Commit();
    EXPECT_EQ(Mode(dir / name), 0600u) << name;
  }
}

// A device is written into, never replaced by a file; a full one says so.
TEST(OutputFile, WritesIntoDevicesAndSaysWhyAWriteFailed) {
  TempDir dir;
  fs::create_symlink("/dev/null", dir / "null");
  fs::create_symlink("/dev/full", dir / "full");
  {
    platform::AtomicFileWriter writer(dir / "null");
    writer.Stream() << "gone";
    writer.Commit();
  }
  EXPECT_TRUE(fs::is_symlink(dir / "null"));
  platform::AtomicFileWriter full(dir / "full");
  full.Stream() << "no room";
  try {
    // The error is expected from Commit: one thrown while the stream is filled would be outside
    // the try block and fail the test.
    full.Commit();
    ADD_FAILURE() << "a write to /dev/full succeeded";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write to it: No space left on device");
  }
  EXPECT_TRUE(fs::is_symlink(dir / "full"));
  // A directory is refused as soon as the writer is constructed, before anything is written.
  EXPECT_THROW(platform::AtomicFileWriter(dir.path()), FileError);
}

TEST(OutputFile, SameFileSeesThroughLinksAndNewNames) {
  TempDir dir;
  testsupport::WriteFile(dir / "a.csv", "");
  fs::create_symlink("a.csv", dir / "link.csv");
  fs::create_directory(dir / "sub");
  EXPECT_TRUE(platform::SameFile(dir / "a.csv", dir / "link.csv"));
  // Neither spelling names an existing file, so the comparison has to resolve the directory part.
  // "sub" exists so that the way through ".." is a real path.
  EXPECT_TRUE(platform::SameFile(dir / "new.csv", dir / "sub" / ".." / "new.csv"));
  EXPECT_FALSE(platform::SameFile(dir / "a.csv", dir / "new.csv"));
  EXPECT_FALSE(platform::SameFile("/dev/null", "/dev/null"));  // harmless twice
}

// A program ended by SIGTERM or SIGINT while it writes leaves no temporary file behind.
TEST(OutputFile, ASignalRemovesTheTemporaryFile) {
  for (const int signal : {SIGTERM, SIGINT}) {
    // With a null new action sigaction only reports the current one and changes nothing.
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // started in the background: the signal would not end it
    TempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer is created after the fork, so the temporary file belongs to the child alone.
      // The child ends by the signal or by _exit, neither of which runs the destructor of its copy
      // of TempDir, so the directory is still there for the parent to inspect.
      platform::AtomicFileWriter writer(dir / "big.csv");
      writer.Stream() << std::string(1 << 20, 'x');
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die from the signal itself. If raise returned, _exit(0) would give a normal
    // exit status and fail this check.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    // Nothing was committed, so not even big.csv may exist.
    EXPECT_TRUE(fs::is_empty(dir.path())) << "signal " << signal;
  }
}

}  // namespace
