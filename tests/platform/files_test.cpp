#include "platform/core/files.h"
#include "platform/core/resources.h"

#include "support/wav_bytes.h"
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using platform::Files;

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// A pipe with no writer would block an open for reading: the read runs aside, and a stuck one is
// let go by opening the write end, so the test fails instead of hanging.
template <class F> auto withoutBlocking(const fs::path& file, F read) {
  auto pending = std::async(std::launch::async, read);
  if (pending.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << file << ": the read blocked";
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return pending.get();
}

TEST(Files, ReadsRegularFilesWholeAndNamesWhyOthersAreRefused) {
  testsupport::TempDir tmp("files");
  const std::string binary("line one\r\nzero \0 byte\xff\n", 24);
  writeFile(tmp.path() / "plain.bin", binary);
  writeFile(tmp.path() / "eleven.txt", "eleven byte");
  writeFile(tmp.path() / "two_k.txt", std::string(2048, 'x'));
  writeFile(tmp.path() / "empty.txt", "");
  fs::create_directories(tmp.path() / "folder.txt");
  ASSERT_EQ(::mkfifo((tmp.path() / "pipe.txt").c_str(), 0600), 0);
  const fs::path foreign = tmp.path() / fs::path(u8"Dschungel_äöü_日本") / fs::path(u8"wörld_🦊.tmx");
  fs::create_directories(foreign.parent_path());
  writeFile(foreign, "über");

  struct Case {
    const char* what;
    fs::path file;
    std::uintmax_t limit;
    bool isFile;
    bool reads;
    std::string expected; // the contents when it reads, else the reason
    std::string prefix;   // the first 4 bytes, or the reason when those cannot be read either
  };
  const Case cases[] = {
      {"regular file, read whole", tmp.path() / "plain.bin", 1024, true, true, binary, "line"},
      {"exactly at the limit", tmp.path() / "eleven.txt", 11, true, true, "eleven byte", "elev"},
      {"one byte over the limit", tmp.path() / "eleven.txt", 10, true, false, "larger than 10 bytes", "elev"},
      {"over a limit in KiB", tmp.path() / "two_k.txt", 1024, true, false, "larger than 1 KiB", "xxxx"},
      {"missing", tmp.path() / "missing.txt", 1024, false, false, "no such file", "no such file"},
      {"a folder", tmp.path() / "folder.txt", 1024, false, false, "is a folder, not a file", "is a folder, not a file"},
      {"a named pipe", tmp.path() / "pipe.txt", 1024, false, false, "not a regular file", "not a regular file"},
      {"empty file", tmp.path() / "empty.txt", 1024, true, true, "", ""},
      {"non-ASCII path", foreign, 1024, true, true, "über", "\xc3\xbc" "be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Files::isFile(c.file), c.isFile);

    std::string out = "left from before", why;
    const bool read = withoutBlocking(c.file, [&] { return Files::readAll(c.file, c.limit, out, why); });
    EXPECT_EQ(read, c.reads) << "why: " << why;
    if (c.reads) {
      EXPECT_EQ(out, c.expected);
    } else {
      EXPECT_EQ(why, c.expected);
      EXPECT_EQ(out, "left from before") << "a refused read must not touch the output";
    }

    std::vector<std::uint8_t> head;
    Files::Failure failure;
    const bool prefixRead = withoutBlocking(c.file, [&] { return Files::readPrefix(c.file, 4, head, failure); });
    EXPECT_EQ(prefixRead ? std::string(head.begin(), head.end()) : failure.why, c.prefix);
  }
}

// Callers word a too-large file their own way ("N bytes is too large for a sound"): they get the
// size that was over, and the kind of fault.
TEST(Files, TooLargeGivesTheFileSizeAndFaultKind) {
  testsupport::TempDir tmp("files_size");
  writeFile(tmp.path() / "big.bin", std::string(5000, 'b'));
  std::vector<std::uint8_t> out;
  Files::Failure failure;
  EXPECT_FALSE(Files::readAll(tmp.path() / "big.bin", 4096, out, failure));
  EXPECT_EQ(failure.fault, Files::Fault::tooLarge);
  EXPECT_EQ(failure.size, 5000u);
  EXPECT_EQ(failure.why, "larger than 4 KiB");

  EXPECT_FALSE(Files::readAll(tmp.path() / "gone.bin", 4096, out, failure));
  EXPECT_EQ(failure.fault, Files::Fault::missing);
  ASSERT_TRUE(Files::readAll(tmp.path() / "big.bin", 5000, out, failure)) << failure.why;
  EXPECT_EQ(out.size(), 5000u);
}

// The text reader keeps its own limit and wording; a sparse file is over it without filling the disk.
TEST(Files, TextOverItsLimitIsRefusedUnread) {
  testsupport::TempDir tmp("files_text");
  const fs::path file = tmp.path() / "huge.xml";
  writeFile(file, "");
  fs::resize_file(file, platform::Resources::kMaxTextBytes + 1);
  std::string out, why;
  EXPECT_FALSE(platform::Resources::readText(file, out, &why));
  EXPECT_EQ(why, "larger than 64 MiB");
  fs::resize_file(file, 3);
  EXPECT_TRUE(platform::Resources::readText(file, out, &why)) << why;
  EXPECT_EQ(out, std::string(3, '\0'));
}

} // namespace
