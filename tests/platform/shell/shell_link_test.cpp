/*
 * Checks shell links made through COM, the counting of COM initialisation, and PathIsDirectoryW. A
 * link object is created, filled through IShellLinkW and saved through IPersistFile on the same
 * object; the result is read back with ReadShellLink or loaded into a second object. The fixture
 * initialises COM for the thread and undoes it afterwards, which the separate COM test relies on,
 * since it expects to begin uninitialised.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/shell/com_runtime.h"
#include "platform/win/shell/shell_link.h"
#include "platform/win/shell/sim/shell_sim.h"
#include "platform/win/sim/testing.h"

namespace {

constexpr char16_t kLink[] = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\Monitor.lnk";

class ShellLinks : public ::testing::Test {
 protected:
  ShellLinks() { CoInitialize(nullptr); }
  ~ShellLinks() override { CoUninitialize(); }

  // Returns the first failure of creating, querying or saving. Each interface obtained holds its
  // own reference, so both are released, the file interface only if the query gave one.
  static HRESULT Save(LPCWSTR target, LPCWSTR description, LPCWSTR path) {
    IShellLinkW* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr)) return hr;
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
      link->SetPath(target);
      link->SetDescription(description);
      hr = file->Save(path, TRUE);
      file->Release();
    }
    link->Release();
    return hr;
  }

  ScopedMachineRoot root_;
};

TEST_F(ShellLinks, SavedLinkReadsBack) {
  ASSERT_EQ(Save(u"C:\\Program Files (x86)\\VK\\monitor.exe", u"Status Monitor", kLink), S_OK);
  const ShellLinkRecord saved = ReadShellLink(kLink).value();
  EXPECT_EQ(saved.target, u"C:\\Program Files (x86)\\VK\\monitor.exe");
  EXPECT_EQ(saved.description, u"Status Monitor");

  IPersistFile* file = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                             reinterpret_cast<void**>(&file)),
            S_OK);
  ASSERT_EQ(file->Load(kLink, STGM_READ), S_OK);
  IShellLinkW* link = nullptr;
  ASSERT_EQ(file->QueryInterface(IID_IShellLinkW, reinterpret_cast<void**>(&link)), S_OK);
  WCHAR text[8];
  // Eight characters include the terminator, so "Status Monitor" is cut to the seven of "Status "
  // and S_FALSE reports the loss.
  EXPECT_EQ(link->GetDescription(text, 8), S_FALSE);  // cut to fit
  EXPECT_EQ(std::u16string(text), u"Status ");
  // A description with a line break is refused.
  EXPECT_EQ(link->SetDescription(u"two\nlines"), E_INVALIDARG);
  link->Release();
  file->Release();
}

TEST_F(ShellLinks, SavingOverAReadOnlyLinkFailsAndKeepsIt) {
  ASSERT_EQ(Save(u"C:\\a.exe", u"first", kLink), S_OK);
  ASSERT_TRUE(SetFileAttributesW(kLink, FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Save(u"C:\\b.exe", u"second", kLink), E_ACCESSDENIED);
  // The failed save must leave the first link whole, not half replaced.
  EXPECT_EQ(ReadShellLink(kLink)->target, u"C:\\a.exe");
  // Saving does not create missing folders.
  EXPECT_EQ(Save(u"C:\\b.exe", u"second", u"C:\\No\\Such\\Folder\\x.lnk"), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
}

TEST(Com, InitialisationIsCountedPerThread) {
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  // A repeated initialisation answers S_FALSE but still counts and needs its own CoUninitialize.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  // Refused because the thread is already apartment-threaded. A failed call adds nothing to the
  // count, so two CoUninitialize calls balance the two successes.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  // An interface's identifier is passed as the class, so no such class is registered.
  EXPECT_EQ(CoCreateInstance(IID_IUnknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            CO_E_NOTINITIALIZED);
}

TEST(ShellPaths, PathIsDirectory) {
  ScopedMachineRoot root;
  // The answer for a folder is the attribute bit itself, 16, and not 1, so callers must not
  // compare it with TRUE.
  EXPECT_EQ(PathIsDirectoryW(u"C:\\windows"), static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(PathIsDirectoryW(u"C:\\NoSuchFolder"));
  ASSERT_EQ(CreateDirectoryW(u"C:\\E", nullptr), TRUE);
  HANDLE file = CreateFileW(u"C:\\E\\f.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(file);
  EXPECT_FALSE(PathIsDirectoryW(u"C:\\E\\f.txt"));
}

}  // namespace
