// Shell links (.lnk files): the link object and its interfaces, and the
// shell's path tests. A link is saved as a small text file that a person
// can read:
//   [ShellLink]
//   Target=C:\Program Files (x86)\VK\D4710LWDriver\monitor\D4710LW_monitor.exe
//   Arguments=  WorkingDirectory=  Description=...  IconLocation=  IconIndex=0  ShowCmd=1
#pragma once

#include "platform/win/com.h"
#include "platform/win/types.h"

// Declared without its members because GetPath only passes a pointer to it, which spares users of
// this header the full definition.
struct WIN32_FIND_DATAW;

// These identifiers are the ones Windows publishes, and QueryInterface and class creation compare
// them whole, so a changed digit makes the lookup fail.
inline constexpr CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using LPCOLESTR = const WCHAR*;
using PIDLIST_ABSOLUTE = void*;
using PCIDLIST_ABSOLUTE = const void*;
constexpr DWORD STGM_READ = 0x0;

// The order of the methods fixes their places in the virtual table and follows the platform's own
// interface. Adding or moving one shifts the slots after it for code built against the old order.
class IShellLinkW : public IUnknown {
 public:
  // The text getters need a non-null buffer and a positive size, else they answer E_INVALIDARG.
  virtual HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* data, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* list) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE list) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int size) = 0;
  // As with the other text setters, a value that does not fit one line gives E_INVALIDARG and the
  // stored text stays.
  virtual HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR dir, int size) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR dir) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR args, int size) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR args) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHotkey(WORD* hotkey) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHotkey(WORD hotkey) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetShowCmd(int* show) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetShowCmd(int show) = 0;
  // The icon pointer may be null when only the path is wanted. The index is filled in even if the
  // path buffer is then refused.
  virtual HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* icon) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int icon) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR path, DWORD reserved) = 0;
  virtual HRESULT STDMETHODCALLTYPE Resolve(HWND window, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) = 0;

 protected:
  // Protected, so that outside code cannot delete through the interface and has to end its use
  // with Release.
  ~IShellLinkW() = default;
};

// The base of IPersistFile, so one pointer serves requests for either identifier.
class IPersist : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

class IPersistFile : public IPersist {
 public:
  virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
  // The link object ignores mode and reads the whole file at once, keeping no handle open
  // afterwards.
  virtual HRESULT STDMETHODCALLTYPE Load(LPCOLESTR fileName, DWORD mode) = 0;
  // Fails with the file's error (E_ACCESSDENIED over a read-only link).
  virtual HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL remember) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR fileName) = 0;
  // Hands the caller a newly allocated string. Without a current file this is an empty string with
  // S_FALSE, so a success code alone does not mean there is a path.
  virtual HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName) = 0;

 protected:
  ~IPersistFile() = default;
};

// FILE_ATTRIBUTE_DIRECTORY for an existing folder, else FALSE.
BOOL PathIsDirectoryW(LPCWSTR path);
