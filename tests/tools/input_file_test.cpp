// print-document's input: the file it opened, read as it was, and any change
// to it while the job runs noticed.
#include "tools/print-document/input_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/sim/testing.h"

namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return root_.path() / name; }
  fs::path Written(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }

  ScopedMachineRoot root_;
};

// Only a regular file with something in it is a document; a FIFO is refused
// without waiting for a writer.
TEST_F(InputFileTest, OnlyAFileWithBytesOpens) {
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
  fs::create_directory(File("folder"));
  Written("empty", "");
  struct Case {
    const char* name;
    std::string reason;
  } cases[] = {
      {"missing", "No such file or directory"},
      {"fifo", "it is a FIFO"},
      {"folder", "it is a folder"},
      {"empty", "the file is empty"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(InputFile::Open(File(c.name), &error), nullptr) << c.name;
    EXPECT_EQ(error, "cannot read " + File(c.name).string() + ": " + c.reason);
  }
}

// A file shortened or rewritten after it was opened has changed; one put in
// its place has not: the opened file is read as it was.
TEST_F(InputFileTest, TheOpenedFileIsReadAndAChangeIsNoticed) {
  const std::string bytes = "P4\n8 2\n\x81\x42";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    bool changed;
    bool readable;
  } cases[] = {
      {"untouched", [](const fs::path&) {}, false, true},
      {"shortened", [](const fs::path& path) { fs::resize_file(path, 4); }, true, false},
      {"rewritten in place",
       [](const fs::path& path) {
         std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << "P5";
         fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
       },
       true, true},
      {"grown", [](const fs::path& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; }, true, true},
      {"replaced", [this](const fs::path& path) { fs::rename(Written("other", "P6\n1 1\n255\nabc"), path); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Written("page.pbm", bytes);
    std::string error;
    const std::shared_ptr<const InputFile> input = InputFile::Open(path, &error);
    ASSERT_NE(input, nullptr) << error;
    c.change(path);
    EXPECT_EQ(input->Changed(), c.changed);
    std::string read(input->size(), '\0');
    ASSERT_EQ(read.size(), bytes.size()) << "the size it had when opened";
    ASSERT_EQ(input->ReadAt(0, reinterpret_cast<uint8_t*>(read.data()), read.size(), &error), c.readable);
    if (!c.readable) {
      EXPECT_EQ(error, path.string() + " changed while it was printing; the job is not written");
    } else if (!c.changed) {
      EXPECT_EQ(read, bytes);
    }
    uint8_t last[2] = {};
    EXPECT_EQ(input->ReadAt(bytes.size() - 2, last, 2, &error), c.readable);
    const std::optional<std::vector<uint8_t>> head = input->Head(5, &error);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size(), c.name == std::string("shortened") ? 4u : 5u);
  }
}

}  // namespace
