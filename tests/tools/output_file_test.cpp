// The files the tools write: put in place whole, never over a file that is
// not theirs to replace, and nothing of theirs left when they fail.
#include "tools/output_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/win/sim/testing.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a folder holds: each entry's name and, for a link, its target, for a
// folder, a slash, for a file, its bytes.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) entries.insert(name + " -> " + fs::read_symlink(entry.path()).string());
    else if (entry.is_directory()) entries.insert(name + "/");
    else entries.insert(name + ": " + Contents(entry.path()));
  }
  return entries;
}

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(folder_); }
  fs::path File(const std::string& name) const { return folder_ / name; }

  ScopedMachineRoot root_;
  const fs::path folder_ = root_.path() / "outputs";
};

// A new file is never put over one that took its name while it was written:
// the one that came first stays as it was, and the temporary goes.
TEST_F(OutputFileTest, ANewFileNeverReplacesOneThatCameMeanwhile) {
  const fs::path page = File("page-001.pbm");
  struct Case {
    const char* name;
    std::function<void()> comeMeanwhile;
  } cases[] = {
      {"a person's file", [&] { std::ofstream(page) << "mine"; }},
      {"a link to nowhere", [&] { fs::create_symlink("nowhere", page); }},
      {"a folder", [&] { fs::create_directory(page); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<OutputFile> file = OutputFile::OpenNew(page, &error);
    ASSERT_TRUE(file) << error;
    file->Write("P4\n8 1\n\xFF", 8);
    c.comeMeanwhile();
    std::set<std::string> before = Entries(folder_);
    EXPECT_FALSE(file->Commit(&error));
    EXPECT_EQ(error, "cannot write " + page.string() + ": a file of that name is there already");
    file.reset();
    std::erase_if(before, [](const std::string& entry) { return entry.starts_with("page-001.pbm."); });
    EXPECT_EQ(Entries(folder_), before) << "the temporary goes, what came first stays";
    fs::remove_all(page);
  }
  std::string error;
  std::optional<OutputFile> file = OutputFile::OpenNew(page, &error);
  ASSERT_TRUE(file) << error;
  file->Write("P4\n8 1\n\xFF", 8);
  ASSERT_TRUE(file->Commit(&error)) << error;
  EXPECT_EQ(Entries(folder_), std::set<std::string>{"page-001.pbm: P4\n8 1\n\xFF"});
}

// The temporary beside an output is named by the start of the output's name
// (cut where a character begins) and is short, so that an output of any
// legal name can be written.
TEST_F(OutputFileTest, AnOutputOfAnyLegalNameIsWritten) {
  const std::string accented = std::string(31, 'n') + "\xC3\xA9" + std::string(200, 'n');
  struct Case {
    std::string name;
    std::string temporaryStart;
  } cases[] = {
      {"job.prn", "job.prn."},
      {"n", "n."},
      {std::string(NAME_MAX, 'n'), std::string(32, 'n') + "."},
      {accented, std::string(31, 'n') + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    const fs::path output = File(c.name);
    std::string error;
    std::optional<OutputFile> file = OutputFile::Open(output, File("input.pdf"), &error);
    ASSERT_TRUE(file) << error;
    const std::set<std::string> entries = Entries(folder_);
    ASSERT_EQ(entries.size(), 1u);
    const std::string temporary = entries.begin()->substr(0, entries.begin()->find(':'));
    EXPECT_EQ(temporary.substr(0, c.temporaryStart.size()), c.temporaryStart);
    EXPECT_EQ(temporary.size(), c.temporaryStart.size() + 6) << temporary;
    file->Write("job", 3);
    ASSERT_TRUE(file->Commit(&error)) << error;
    EXPECT_EQ(Entries(folder_), std::set<std::string>{c.name + ": job"});
    fs::remove(output);
  }
}

// An output named through a link replaces the file the link names and keeps
// the link; a link to nothing is refused, as is a link to the input.
TEST_F(OutputFileTest, ALinkKeepsItsPlaceAndItsTargetTakesTheJob) {
  const fs::path input = File("input.pdf");
  std::ofstream(input) << "%PDF-";
  fs::create_directory(File("jobs"));
  std::ofstream(File("jobs/older.prn")) << "older job";
  fs::create_symlink("jobs/older.prn", File("link.prn"));
  fs::create_symlink("link.prn", File("link-to-link.prn"));
  fs::create_symlink("jobs/nowhere.prn", File("dangling.prn"));
  fs::create_symlink("input.pdf", File("input-link.prn"));
  struct Case {
    const char* output;
    std::string error;  // empty: written
  } cases[] = {
      {"link.prn", ""},
      {"link-to-link.prn", ""},
      {"dangling.prn", "it is a link to a file that is not there"},
      {"input-link.prn", "is the input file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::set<std::string> before = Entries(folder_);
    std::string error;
    std::optional<OutputFile> file = OutputFile::Open(File(c.output), input, &error);
    if (!c.error.empty()) {
      EXPECT_FALSE(file);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(Entries(folder_), before);
      continue;
    }
    ASSERT_TRUE(file) << error;
    file->Write("new job", 7);
    ASSERT_TRUE(file->Commit(&error)) << error;
    EXPECT_EQ(Entries(folder_), before) << "the links stay links";
    EXPECT_EQ(Entries(File("jobs")), std::set<std::string>{"older.prn: new job"});
    std::ofstream(File("jobs/older.prn")) << "older job";
  }
}

// A write that fails (here past a file-size limit, the signal ignored as
// the tools do) fails the output: the temporary goes and the older file stays.
TEST_F(OutputFileTest, AFailedWriteLeavesTheOlderFileAndNoTemporary) {
  const fs::path output = File("job.prn");
  std::ofstream(output) << "older job";
  std::string error;
  bool committed = true;
  {
    const FileSizeLimit limit(4096);
    std::optional<OutputFile> file = OutputFile::Open(output, File("input.pdf"), &error);
    if (file) {
      const std::string page(100000, 'x');
      file->Write(page.data(), page.size());
      committed = file->Commit(&error);
    }
  }
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, "cannot write " + output.string() + ": File too large");
  EXPECT_EQ(Entries(folder_), std::set<std::string>{"job.prn: older job"});
}

}  // namespace
