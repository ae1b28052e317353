/*
 * Runs the Windows file calls against a host folder whose C subfolder stands for drive C. The
 * tests prepare and inspect files through the host's own file system and act on them through
 * Windows paths, so a fault in one simulated call cannot hide behind another. Where a call is
 * refused, the last error is usually checked too, and it has to be read before another call
 * changes it. Device paths take a different way: a registered opener supplies the object that the
 * handle then writes to. Host-side atomic replacement is covered last.
 */
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/sim/testing.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads on the host side, without ReadFile, in binary so that no byte is translated. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string HostText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
void WriteAll(HANDLE h, std::string_view text) {
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  ASSERT_EQ(written, text.size());
}

// Collects names in the order the search yields them, which the callers compare as well. A search
// that finds nothing gives an empty list, with the last error left for the caller.
std::vector<std::u16string> FindAll(const std::u16string& pattern) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  // The first find has already filled data, so its name is taken before the next one is asked for.
  do names.push_back(data.cFileName);
  while (FindNextFileW(find, &data));
  // Running out of matches is the one accepted end of the loop; it is checked before FindClose can
  // alter the last error.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(find));
  return names;
}

}  // namespace

TEST(CreateFile, DispositionsSetTheLastErrorAsThePlatformDoes) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS},       {CREATE_NEW, true, false, ERROR_FILE_EXISTS},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS},    {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND}, {OPEN_EXISTING, true, true, ERROR_SUCCESS},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS},      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND}, {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    // Each case gets its own root, so a file made by one case is not there for the next.
    ScopedMachineRoot root;
    if (c.exists) std::ofstream(root.path() / "C/Windows/Temp/f.txt") << "old";
    // A value no case expects: a successful open must itself reset the error to ERROR_SUCCESS, not
    // just leave it alone.
    SetLastError(12345);
    // The path differs in case from the host's Windows/Temp, so the lookup has to ignore case too.
    HANDLE h = CreateFileW(u"C:\\WINDOWS\\temp\\f.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
    EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.exists;
    if (h == INVALID_HANDLE_VALUE) continue;
    const bool truncates = c.disposition == CREATE_ALWAYS || c.disposition == TRUNCATE_EXISTING;
    // "old" is 3 bytes. OPEN_ALWAYS on the existing file keeps them, so 3; CREATE_ALWAYS empties
    // it, so 0; a newly created file is 0 as well.
    EXPECT_EQ(GetFileSize(h, nullptr), c.exists && !truncates ? 3u : 0u);
    CloseHandle(h);
  }
}

TEST(CreateFile, ReportsMissingFoldersFoldersAndReadOnlyFiles) {
  ScopedMachineRoot root;
  EXPECT_EQ(CreateFileW(u"C:\\nofolder\\f", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // Creating a file does not create its folder: even CREATE_ALWAYS fails, and the error names the
  // path, not the file.
  EXPECT_EQ(CreateFileW(u"C:\\nofolder\\f", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(CreateFileW(u"C:\\Windows", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // The read-only attribute binds later opens and deletes, not the handle that sets it.
  HANDLE h = CreateFileA("C:\\ro.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  WriteAll(h, "keep");  // the handle that created it may still write
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesW(u"C:\\ro.txt"), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(CreateFileW(u"C:\\ro.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFileW(u"C:\\ro.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Reading stays allowed, so the refusals above come from the access asked for.
  h = CreateFileW(u"C:\\ro.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // Deleting works only once the attribute is cleared.
  ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(u"C:\\ro.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFileW(u"C:\\ro.txt"));
}

TEST(CreateFile, SharingModesAreEnforcedBetweenOpens) {
  ScopedMachineRoot root;
  // OPEN_ALWAYS creates the file at the first open and reuses it later, so the outcomes below
  // depend on access and sharing alone.
  const auto open = [](DWORD access, DWORD share, DWORD disposition = OPEN_ALWAYS) {
    return CreateFileW(u"C:\\s.txt", access, share, nullptr, disposition, 0, nullptr);
  };
  HANDLE exclusive = open(GENERIC_WRITE, 0);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  // This open shares reading and writing itself; the refusal comes from the first handle, which
  // shares nothing. Sharing is checked both ways: new access against old sharing, and old access
  // against new sharing.
  EXPECT_EQ(open(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // Deleting counts as an access too, and the open handle does not share it.
  EXPECT_FALSE(DeleteFileW(u"C:\\s.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(exclusive);

  HANDLE reader = open(GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE second = open(GENERIC_READ, FILE_SHARE_READ);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_EQ(open(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE), INVALID_HANDLE_VALUE);  // readers refuse writers
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(second);
  CloseHandle(reader);
  // With FILE_SHARE_DELETE on the only open handle, the file can be deleted while still open.
  HANDLE deletable = open(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE);
  EXPECT_TRUE(DeleteFileW(u"C:\\s.txt"));
  CloseHandle(deletable);
  // The handle value is dead after the first close, and a second close reports that without
  // touching anything else.
  EXPECT_FALSE(CloseHandle(deletable));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FileIo, ReadWriteSeekTruncateAndSize) {
  ScopedMachineRoot root;
  HANDLE h = CreateFileW(u"C:\\io.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  WriteAll(h, "0123456789");
  // Ten bytes less 4 from the end gives position 6, so the read below gets 4 bytes although the
  // buffer has room for 8.
  EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
  char buf[8] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &read, nullptr));
  EXPECT_EQ(std::string(buf, read), "6789");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &read, nullptr));  // end of file: success, nothing read
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
  EXPECT_EQ(SetFilePointer(h, 1, nullptr, FILE_CURRENT), 3u);
  // From position 3, a move by -10 would land at -7, before the start of the file.
  EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 3u);  // a refused move leaves the position
  // The file is cut at the current position, 3, which leaves "012".
  ASSERT_TRUE(SetEndOfFile(h));
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(h, 0, &high, FILE_BEGIN), 0u);  // high part 1: 4 GiB, beyond the end is allowed
  EXPECT_EQ(high, 1);
  DWORD sizeHigh = 9;
  // Moving the pointer to 4 GiB has not grown the file: only a write or SetEndOfFile there would.
  // The high half starts as 9 to show that it is overwritten.
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 3u);
  EXPECT_EQ(sizeHigh, 0u);
  EXPECT_TRUE(FlushFileBuffers(h));
  CloseHandle(h);
  EXPECT_EQ(HostText(root.path() / "C/io.bin"), "012");

  h = CreateFileW(u"C:\\io.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // Starts at 5 so that the check below proves a refused write sets the count to 0.
  DWORD written = 5;
  EXPECT_FALSE(WriteFile(h, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(written, 0u);
  CloseHandle(h);
  // A value that no open returned is refused by lookup, not followed as a pointer.
  EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x7777), buf, 1, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A copy takes the target's name only once it is whole: cut short by a
// file-size limit (or a full disk) it fails, and the target keeps its old
// bytes; a FIFO as the source is refused, not waited on.
TEST(FileOperations, ACopyThatCannotCompleteLeavesTheTargetAsItWas) {
  ScopedMachineRoot root;
  std::ofstream(root.path() / "C/big.txt") << std::string(4096, 'x');
  std::ofstream(root.path() / "C/b.txt") << "old";
  // Nothing writes to this FIFO, so opening it for reading in the plain way would block the test
  // for good.
  ASSERT_EQ(mkfifo((root.path() / "C/pipe").c_str(), 0644), 0);
  {
    // The limit of 1000 bytes stops the 4096-byte copy partway. The inner block confines it to
    // this one copy.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(CopyFileW(u"C:\\big.txt", u"C:\\b.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
  }
  EXPECT_FALSE(CopyFileW(u"C:\\pipe", u"C:\\b.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(HostText(root.path() / "C/b.txt"), "old");
  // Temporaries of a copy are looked for by a leading dot; both the cut-short copy and the refused
  // one must have removed theirs.
  for (const auto& entry : fs::directory_iterator(root.path() / "C")) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary left: " << entry.path();
  }
}

TEST(FileOperations, CopyMoveAndDeleteFollowThePlatformRules) {
  ScopedMachineRoot root;
  std::ofstream(root.path() / "C/a.txt") << "A";
  std::ofstream(root.path() / "C/b.txt") << "B";
  // TRUE forbids overwriting, so b.txt must keep its content here.
  EXPECT_FALSE(CopyFileW(u"C:\\a.txt", u"C:\\b.txt", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  // The upper-case source name finds the host's a.txt.
  EXPECT_TRUE(CopyFileW(u"C:\\A.TXT", u"C:\\b.txt", FALSE));
  EXPECT_EQ(HostText(root.path() / "C/b.txt"), "A");
  EXPECT_FALSE(CopyFileA("C:\\none.txt", "C:\\c.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(CopyFileW(u"C:\\a.txt", u"C:\\nofolder\\c.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  EXPECT_FALSE(MoveFileExW(u"C:\\a.txt", u"C:\\b.txt", 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // b.txt already holds "A" from the copy above, so the source gets new content; otherwise the
  // check after the move could not tell whether anything was replaced.
  std::ofstream(root.path() / "C/a.txt") << "A2";
  // The target is spelled B.txt, but the host keeps the existing name b.txt: replacing takes over
  // the name already there.
  EXPECT_TRUE(MoveFileExW(u"C:\\a.txt", u"C:\\B.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(HostText(root.path() / "C/b.txt"), "A2");
  EXPECT_FALSE(fs::exists(root.path() / "C/a.txt"));
  // Source and target are the same file when case is ignored, so this must not fail as an existing
  // target, even without the replace flag.
  EXPECT_TRUE(MoveFileExW(u"C:\\b.txt", u"C:\\B.TXT", 0));  // a change of case only renames
  EXPECT_TRUE(fs::exists(root.path() / "C/B.TXT"));
  EXPECT_FALSE(fs::exists(root.path() / "C/b.txt"));

  // b.txt is a file, so it cannot serve as a folder in a path: the error is about the path, not a
  // missing file.
  EXPECT_FALSE(DeleteFileA("C:\\b.txt\\x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(DeleteFileA("C:\\b.txt"));
  EXPECT_FALSE(DeleteFileW(u"C:\\b.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileW(u"C:\\Windows"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(FileOperations, FoldersAndAttributes) {
  ScopedMachineRoot root;
  EXPECT_TRUE(CreateDirectoryW(u"C:\\Program Files (x86)\\VK", nullptr));
  // The same folder in another case counts as existing, though the host could hold both.
  EXPECT_FALSE(CreateDirectoryA("C:\\program files (x86)\\vk", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only the last folder of a path is created; the missing parent C:\a is an error.
  EXPECT_FALSE(CreateDirectoryW(u"C:\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesW(u"C:\\Program Files (x86)\\vk"), FILE_ATTRIBUTE_DIRECTORY);
  // Here the parent exists and only the last name is missing, hence "file not found"; in the next
  // query the parent is missing too, hence "path not found".
  EXPECT_EQ(GetFileAttributesA("C:\\Program Files (x86)\\vk\\x"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesW(u"C:\\none\\x"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  std::ofstream(root.path() / "C/Program Files (x86)/VK/f") << "x";
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Program Files (x86)\\VK"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  // A file given where a folder is needed has its own error, distinct from a folder that is not
  // empty.
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Program Files (x86)\\VK\\f"));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_TRUE(DeleteFileW(u"C:\\Program Files (x86)\\VK\\f"));
  EXPECT_TRUE(RemoveDirectoryW(u"C:\\Program Files (x86)\\vk"));
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Program Files (x86)\\vk"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FindFiles, MatchesWildcardsWithoutRegardToCase) {
  ScopedMachineRoot root;
  fs::create_directories(root.path() / "C/d/sub");
  for (const char* name : {"WaterMarkVA4.bmp", "watermarkVA5.BMP", "README", "a.txt"})
    std::ofstream(root.path() / "C/d" / name) << "12345";
  // Expected names keep their stored case and come sorted without regard to case, after "." and
  // "..". As on Windows, "*.*" also matches names without a dot, such as README and sub, and
  // "readme.*" matches README. Forward slashes work as separators.
  struct Case {
    std::u16string pattern;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"C:\\d\\*.bmp", {u"WaterMarkVA4.bmp", u"watermarkVA5.BMP"}},
      {u"C:\\D\\WATERMARKva?.*", {u"WaterMarkVA4.bmp", u"watermarkVA5.BMP"}},
      {u"C:\\d\\*.*", {u".", u"..", u"a.txt", u"README", u"sub", u"WaterMarkVA4.bmp", u"watermarkVA5.BMP"}},
      {u"C:\\d\\readme.*", {u"README"}},
      {u"C:/d/a.txt", {u"a.txt"}},
      {u"C:\\P*", {u"Program Files", u"Program Files (x86)", u"ProgramData"}},
  };
  // The patterns are plain ASCII, so copying them unit by unit makes a readable failure message.
  for (const auto& c : cases) EXPECT_EQ(FindAll(c.pattern), c.names) << std::string(c.pattern.begin(), c.pattern.end());

  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(u"C:\\d\\a.txt", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  // The high half of a count of 100 ns units since 1601; one step of it is about 429 seconds.
  EXPECT_GT(data.ftLastWriteTime.dwHighDateTime, 0x01D00000u);  // after 2015
  FindClose(find);
  EXPECT_EQ(FindFirstFileW(u"C:\\d\\*.xyz", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileW(u"C:\\none\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(TempFileName, BuildsNamesAndCreatesAFreeOne) {
  ScopedMachineRoot root;
  WCHAR name[MAX_PATH];
  // A nonzero number only builds the name: the prefix is cut to three characters, PAGE to PAG, the
  // number is written in hexadecimal, and no file is made.
  EXPECT_EQ(GetTempFileNameW(u"C:\\Windows\\Temp\\", u"PAGE", 0x1A2B, name), 0x1A2Bu);
  EXPECT_EQ(std::u16string(name), u"C:\\Windows\\Temp\\PAG1A2B.TMP");
  EXPECT_FALSE(fs::exists(root.path() / "C/Windows/Temp/PAG1A2B.TMP"));
  // Zero asks for a free number: the file is created to reserve the name, which is why the second
  // call below has to return another. The folder may come with or without its final backslash.
  const UINT first = GetTempFileNameW(u"C:\\Windows\\Temp", u"x", 0, name);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(GetFileAttributesW(name), FILE_ATTRIBUTE_NORMAL);
  WCHAR other[MAX_PATH];
  EXPECT_NE(GetTempFileNameW(u"C:\\Windows\\Temp", u"x", 0, other), 0u);
  EXPECT_NE(std::u16string(name), std::u16string(other));
  EXPECT_EQ(GetTempFileNameW(u"C:\\none", u"x", 0, other), 0u);
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST(TempFileName, ANameTooLongForAPathBufferMakesNoFile) {
  ScopedMachineRoot root;
  // "C:\", 246 characters, "\x", four digits and ".TMP" make 259 units:
  // with the terminator they fill a path buffer; one character more does not.
  for (const size_t length : {246u, 247u}) {
    const bool fits = length == 246;
    const fs::path folder = root.path() / "C" / std::string(length, 'd');
    fs::create_directories(folder);
    const std::u16string windows = u"C:\\" + std::u16string(length, u'd');
    WCHAR name[MAX_PATH];
    EXPECT_EQ(GetTempFileNameW(windows.c_str(), u"x", 0, name) != 0, fits) << length;
    // Counts the folder's entries: one file when the name fits, and none left behind when it does
    // not.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), fits ? 1 : 0) << length;
    if (!fits) {
      EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
    }
  }
}

namespace {

// A device that keeps what is written to it. Reads succeed with no bytes, as at an end of file;
// seeking, sizing and truncating fail, as it has no position or length to offer.
class MemoryDevice : public FileObject {
 public:
  bool Read(void*, DWORD, DWORD* done) override { return *done = 0, true; }
  // Appends by length, so zero bytes are kept, and reports the whole write as done.
  bool Write(const void* b, DWORD n, DWORD* done) override {
    data.append(static_cast<const char*>(b), n);
    return *done = n, true;
  }
  bool Seek(int64_t, DWORD, uint64_t*) override { return false; }
  bool Size(uint64_t*) override { return false; }
  bool SetEnd() override { return false; }
  bool Flush() override { return true; }
  std::string data;
};

}  // namespace

TEST(DeviceNamespace, CreateFileHandsRegisteredPrefixesToTheirOpener) {
  auto device = std::make_shared<MemoryDevice>();
  std::u16string seen;
  // The opener refers to locals of this test, so it must be unregistered before they go. The test
  // keeps its own reference to the device and can read its data whatever the handle does.
  RegisterDeviceOpener(u"\\\\?\\usb#", [&](std::u16string_view path, DWORD, DWORD, DWORD, DWORD) {
    seen = path;
    return device;
  });
  // A null object means the open failed, and the last error set by the opener is what the caller
  // of CreateFileW sees.
  RegisterDeviceOpener(u"\\\\?\\USB#VID_1234", [](std::u16string_view, DWORD, DWORD, DWORD, DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::shared_ptr<FileObject>();
  });
  HANDLE h = CreateFileW(u"\\\\?\\USB#vid_9999#1", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The opener gets the path as the caller spelled it, although the prefix was registered in lower
  // case.
  EXPECT_EQ(seen, u"\\\\?\\USB#vid_9999#1");
  WriteAll(h, "job");
  EXPECT_EQ(device->data, "job");
  CloseHandle(h);
  // Both prefixes match this path when case is ignored.
  EXPECT_EQ(CreateFileW(u"\\\\?\\usb#vid_1234#1", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);  // the longer prefix wins
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The prefixes are given in another case than at registration where they differ; afterwards the
  // path finds no opener and is reported as a missing file.
  UnregisterDeviceOpener(u"\\\\?\\usb#");
  UnregisterDeviceOpener(u"\\\\?\\usb#vid_1234");
  EXPECT_EQ(CreateFileW(u"\\\\?\\usb#vid_9999#1", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(AtomicWrite, ReplacesTheWholeFileAndKeepsItsMode) {
  ScopedMachineRoot root;
  const fs::path file = root.path() / "state.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "one"));
  // An unusual mode, read and write for the owner and read for the group, so a replacement made
  // with default permissions would show.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The length 7 is 3 + 1 + 3: without it the string would end at the embedded zero byte.
  ASSERT_TRUE(WriteFileAtomically(file, std::string("two\0two", 7)));
  EXPECT_EQ(*ReadHostFile(file), std::string("two\0two", 7));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A temporary left behind would be a third entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 2);  // C and the file
  EXPECT_FALSE(WriteFileAtomically(root.path() / "none/x", "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(ReadHostFile(root.path() / "none/x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}
