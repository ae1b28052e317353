// The registry's file as a person may have edited it: one write by a program
// changes only what it changed, and a file with a value, access list or key
// path that does not read is refused rather than written back without it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win/registry/registry.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Worked out at each call and not kept, because every case sets up a machine root of its own. A
// root must be in place before the call.
fs::path StoreFile() { return *MapOrCreateWindowsFolder(u"C:\\Windows\\System32\\config") / "registry.txt"; }

// Creates the key if it is not there. The first status that is not success is returned, and the
// size counts the terminator: x is stored as 4 bytes.
LONG SetText(const char16_t* keyPath, const char16_t* name, std::u16string_view text) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  const std::u16string data(text);
  status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return status;
}

// Opens the key and never creates it, so a case whose key was not read from the file fails instead
// of passing on a new key.
LONG SetNumber(const char16_t* keyPath, const char16_t* name, DWORD number) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
  return status;
}

LONG DeleteValue(const char16_t* keyPath, const char16_t* name) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return status;
  status = RegDeleteValueW(key, name);
  RegCloseKey(key);
  return status;
}

// Success is returned for a key that already exists too, since the creating call then opens it.
LONG CreateKey(const char16_t* keyPath) {
  HKEY key = nullptr;
  const LONG status =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status;
}

// Deletes the index-th subkey of HKLM\SOFTWARE by the name the registry
// lists it with, as a program that enumerates the keys does.
LONG OnListedSoftwareKey(DWORD index, const std::function<LONG(HKEY software, const WCHAR* name)>& call) {
  HKEY software = nullptr;
  LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_ALL_ACCESS, &software);
  if (status != ERROR_SUCCESS) return status;
  // Room for MAX_PATH units; the length goes in as that room and comes back as the length of the
  // name.
  WCHAR name[MAX_PATH];
  DWORD length = MAX_PATH;
  status = RegEnumKeyExW(software, index, name, &length, nullptr, nullptr, nullptr, nullptr);
  // The callee gets the name just as it was listed, with the parent still open, so it can reach a
  // key whose name is not valid UTF-8 in the file. The callee must not close the parent; that
  // happens here, whether it succeeded or not.
  if (status == ERROR_SUCCESS) status = call(software, name);
  RegCloseKey(software);
  return status;
}

LONG DeleteListedSoftwareKey(DWORD index) {
  return OnListedSoftwareKey(index, [](HKEY software, const WCHAR* name) { return RegDeleteKeyW(software, name); });
}

// Creates a subkey Sub below it.
LONG CreateBelowListedSoftwareKey(DWORD index) {
  // Passes a path of two parts relative to the open parent. The first part must lead back to the
  // listed key, or a second key with another name would be made beside it.
  return OnListedSoftwareKey(index, [](HKEY software, const WCHAR* name) {
    HKEY sub = nullptr;
    const LONG status = RegCreateKeyExW(software, (std::u16string(name) + u"\\Sub").c_str(), 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, &sub, nullptr);
    if (status == ERROR_SUCCESS) RegCloseKey(sub);
    return status;
  });
}

// Each case puts a text in place, makes one change through the registry calls and compares the
// whole file. Spelling, notes, blank lines and line ends that the change does not concern must
// come through as they were.
TEST(RegistryStore, AWriteChangesOnlyWhatItChanged) {
  struct Case {
    const char* what;
    // The file's exact bytes; escapes such as \xe9 stand for single bytes that are not valid UTF-8
    // where they occur.
    std::string before;
    // Run only once the case's file is in place, so it is kept as a function here and not as a
    // result.
    std::function<LONG()> change;
    // Compared in full, so a stray line end counts as a failure. Where the last line had no proper
    // end, it is completed before the new line follows: a lone carriage return becomes a carriage
    // return and line feed, and the added line ends likewise.
    std::string after;
  };
  // Some results need a reason. Removing K writes a section for SOFTWARE, which until then existed
  // only as part of K's path and would vanish with it. Removing a value drops both the "a" and "A"
  // lines, or the older text would come back. A changed line is written whole in the program's
  // spelling, so "Count"=DWORD:0000001E becomes "count"=dword:0000001f. In the hex(1) case each
  // unit is written low byte first: 0xDCC3 gives c3,dc, 0xDCA9 gives a9,dc, and the terminator
  // 00,00.
  const Case cases[] = {
      {"a type in upper case, line ends kept, a new value ended as its neighbours",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\r\n\"Count\"=DWORD:0000001E\r\n\r\n",
       [] { return SetText(u"SOFTWARE\\K", u"New", u"x"); },
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\r\n\"Count\"=DWORD:0000001E\r\n\"New\"=sz:x\r\n\r\n"},
      {"a changed value is rewritten where it was", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n\"Count\"=DWORD:0000001E\n"
                                                    "\"Name\"=sz:kept\n",
       [] { return SetNumber(u"software\\k", u"count", 0x1f); },
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n\"count\"=dword:0000001f\n\"Name\"=sz:kept\n"},
      {"a hive by its short name", "[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1",
       [] { return SetText(u"SOFTWARE\\K", u"b", u"2"); }, "[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1\n\"b\"=sz:2\n"},
      {"a last line ended by a carriage return alone", "[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1\r",
       [] { return SetText(u"SOFTWARE\\K", u"b", u"2"); }, "[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1\r\n\"b\"=sz:2\r\n"},
      {"a section with blanks after it", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]  \n\"a\"=sz:1\n",
       [] { return SetText(u"SOFTWARE\\K", u"b", u"2"); },
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]  \n\"a\"=sz:1\n\"b\"=sz:2\n"},
      {"names and text that are not UTF-8 stay as they were; a new key goes after the key before it",
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\xe9]\n\"Nom\"=sz:caf\xe9\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zeta]\n",
       [] { return CreateKey(u"SOFTWARE\\Other"); },
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\xe9]\n\"Nom\"=sz:caf\xe9\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zeta]\n"},
      {"a removed key takes its section; notes, other hives and its emptied parent stay",
       "; my keys\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n# owner: me\n\"a\"=sz:1\n\n[HKEY_CURRENT_CONFIG\\X]\n\"b\"=sz:2\n",
       [] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\K"); },
       "; my keys\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n[HKEY_CURRENT_CONFIG\\X]\n\"b\"=sz:2\n"},
      {"a removed value takes every line that set it", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n\"a\"=sz:old\n"
                                                       "\"b\"=sz:2\n[hkey_local_machine\\software\\k]\n\"A\"=sz:new\n",
       [] { return DeleteValue(u"SOFTWARE\\K", u"a"); },
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n\"b\"=sz:2\n[hkey_local_machine\\software\\k]\n"},
      {"a key whose section appears twice takes a new value after the key's last line",
       "[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1\n[HKLM\\SOFTWARE\\Other]\n\"x\"=sz:0\n[hklm\\software\\k]\n\"b\"=sz:2\n\n"
       "[HKLM\\SOFTWARE\\Z]\n",
       [] { return SetText(u"SOFTWARE\\K", u"c", u"3"); },
       "[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1\n[HKLM\\SOFTWARE\\Other]\n\"x\"=sz:0\n[hklm\\software\\k]\n\"b\"=sz:2\n"
       "\"c\"=sz:3\n\n[HKLM\\SOFTWARE\\Z]\n"},
      {"a note that starts like a value name is a note", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n#zz=sz:x\n",
       [] { return SetText(u"SOFTWARE\\K", u"a", u"1"); },
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n#zz=sz:x\n\"a\"=sz:1\n"},
      {"a header with blanks before it is a key of its own",
       "[HKLM\\SOFTWARE\\Driver]\n\"a\"=sz:1\n  [HKLM\\SOFTWARE\\MyIndented]\n\"b\"=sz:2\n",
       [] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Driver"); },
       "  [HKLM\\SOFTWARE\\MyIndented]\n\"b\"=sz:2\n"},
      {"a removed key leaves a note about the next section",
       "[HKLM\\SOFTWARE\\Driver]\n\"a\"=sz:1\n\n; --- my own settings below ---\n"
       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\MyCompany]\n\"b\"=sz:2\n",
       [] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Driver"); },
       "; --- my own settings below ---\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\MyCompany]\n\"b\"=sz:2\n"},
      {"an indented value with blanks around its = is the value", "[HKLM\\SOFTWARE\\K]\n\t\"a\" = sz:1\n",
       [] { return SetText(u"SOFTWARE\\K", u"a", u"2"); }, "[HKLM\\SOFTWARE\\K]\n\"a\"=sz:2\n"},
      {"a byte-order mark is nothing before the first key and stays", "\xEF\xBB\xBF[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1\n",
       [] { return SetText(u"SOFTWARE\\K", u"b", u"2"); },
       "\xEF\xBB\xBF[HKLM\\SOFTWARE\\K]\n\"a\"=sz:1\n\"b\"=sz:2\n"},
      {"keys that differ only in bytes that are not UTF-8 are two keys",
       "[HKLM\\SOFTWARE\\Caf\xe9]\n\"a\"=sz:1\n\n[HKLM\\SOFTWARE\\Caf\xe8]\n\"b\"=sz:2\n",
       [] { return DeleteListedSoftwareKey(0); }, "[HKLM\\SOFTWARE\\Caf\xe9]\n\"a\"=sz:1\n\n"},
      {"a program's text whose bytes would read as other text is written as bytes", "[HKLM\\SOFTWARE\\K]\n",
       [] { return SetText(u"SOFTWARE\\K", u"v", std::u16string{char16_t(0xDCC3), char16_t(0xDCA9)}); },
       "[HKLM\\SOFTWARE\\K]\n\"v\"=hex(1):c3,dc,a9,dc,00,00\n"},
      {"a new key below one named in bytes that are not UTF-8 is written with those bytes",
       "[HKLM\\SOFTWARE\\Caf\xe9]\n\"a\"=sz:1\n", [] { return CreateBelowListedSoftwareKey(0); },
       "[HKLM\\SOFTWARE\\Caf\xe9]\n\"a\"=sz:1\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Caf\xe9\\Sub]\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built inside the loop so that no case sees the file of the one before.
    ScopedMachineRoot root;
    // Must come before the change, which reads this text as the state of the machine. A failed
    // ASSERT ends the test, so later cases do not run.
    ASSERT_TRUE(WriteFileAtomically(StoreFile(), c.before));
    ASSERT_EQ(c.change(), ERROR_SUCCESS);
    // The read gives an optional, so a file that has gone missing fails the comparison as well.
    EXPECT_EQ(ReadHostFile(StoreFile()), c.after);
  }
}

// Blanks after the header, carriage returns and type words in upper case must not leak into the
// data or the types that a program reads.
TEST(RegistryStore, TheValuesOfAHandEditedFileReadAsWritten) {
  ScopedMachineRoot root;
  ASSERT_TRUE(WriteFileAtomically(StoreFile(), "[HKLM\\SOFTWARE\\K]  \r\n\"Count\"=DWORD:0000001E\r\n"
                                               "\"Path\"=EXPAND:%WINDIR%\r\n"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\K", 0, KEY_READ, &key), ERROR_SUCCESS);
  // The size starts as the room in count, 4 bytes, which is just what a DWORD value takes.
  DWORD type = 0, count = 0, size = sizeof count;
  ASSERT_EQ(RegQueryValueExW(key, u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&count), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(count, 0x1eu);
  WCHAR path[16];
  // Reused for another value, so it must be set to the new room. The 8 characters and a terminator
  // need 18 bytes of the 32.
  size = sizeof path;
  ASSERT_EQ(RegQueryValueExW(key, u"Path", nullptr, &type, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_EXPAND_SZ);
  // The variable comes back unexpanded, since the query returns the stored text. Building the
  // string from a bare pointer also relies on a terminator, which the file's line does not spell
  // out.
  EXPECT_EQ(std::u16string(path), u"%WINDIR%");
  RegCloseKey(key);
}

// Writing the state back without the unreadable line would lose what a person had typed, so the
// program stops instead and leaves the file alone.
TEST(RegistryStore, ALineThatDoesNotReadIsRefusedAndNothingIsWritten) {
  struct Case {
    // A std::string, and the s suffix on some cases, keep a NUL inside the text; a plain C string
    // would end there.
    std::string text;
    // A pattern searched for in what the process prints to stderr, so a part is enough. The first
    // case spells out the whole message, which quotes the line.
    const char* refusal;
  };
  const Case cases[] = {
      {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\K]\n\"Name\"=\"text\"\n",
       "registry.txt line 2 cannot be read, so the machine's state was left as it is: \"Name\"=\"text\"\n"},
      {"[HKLM\\SOFTWARE\\K]\n\n\"n\"=dword:xyz\n", "line 3 cannot be read"},
      {"[HKLM\\SOFTWARE\\K]\n\"n\"=hex(3):0\n", "line 2 cannot be read"},
      {"[HKLM\\SOFTWARE\\K]\n\"n=sz:x\n", "line 2 cannot be read"},
      {"[HKLM\\SOFTWARE\\K]\n@security=garbage\n", "line 2 cannot be read"},
      {"; notes\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\K]\n", "line 2 cannot be read"},
      // A name with a NUL would reach a program cut short, as another name.
      {"[HKLM\\SOFTWARE\\Nul\0Name]\n"s, "line 1 cannot be read"},
      {"[HKLM\\SOFTWARE\\K]\n\"a\0b\"=sz:1\n"s, "line 2 cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedMachineRoot root;
    ASSERT_TRUE(WriteFileAtomically(StoreFile(), c.text));
    // gtest runs the call in a child process, so the exit with code 2 does not end the test
    // itself. The new key has nothing to do with the bad line: one unreadable line stops a write
    // anywhere in the store.
    EXPECT_EXIT(CreateKey(u"SOFTWARE\\New"), ::testing::ExitedWithCode(2), c.refusal);
    // The child worked on the same file on disk, so the parent can check here that not a byte was
    // changed before the exit.
    EXPECT_EQ(ReadHostFile(StoreFile()), c.text);
  }
}

}  // namespace
