/*
 * Implements the shell link object and reads and writes the small text file it is stored in.
 * Setters fill an in-memory record, Save turns that record into text and writes it through
 * CreateFileW, and Load replaces the record with what ReadShellLink parses. The writer and the
 * reader share only the section and key names, so both must change together. ReadShellLink also
 * works without a link object, and a static initializer registers the class for creation by its
 * CLSID.
 */
#include "platform/win/shell/shell_link.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/memory.h"
#include "platform/win/shell/sim/shell_sim.h"
#include "platform/win/strings.h"
#include "platform/win/sim/text_lines.h"

#include <charconv>
#include <string>

namespace {

// Shared by the text getters. S_FALSE, given when CopyTerminated answers false, still passes
// SUCCEEDED, so a caller that cares must compare with S_OK.
HRESULT CopyOut(const std::u16string& value, LPWSTR out, int size) {
  if (out == nullptr || size <= 0) return E_INVALIDARG;
  return CopyTerminated(std::u16string_view(value), out, static_cast<size_t>(size)) ? S_OK : S_FALSE;
}

// A value kept on one line of the link file; the link refuses others.
HRESULT Store(std::u16string& into, LPCWSTR value) {
  // Checked before the assignment, so a refused value leaves the field as it was. A line break let
  // through here would make the rest of the value read back as a line of its own.
  if (!FitsOneLine(WideView(value))) return E_INVALIDARG;
  into = WideView(value);
  return S_OK;
}

// A fresh record ends in "IconIndex=0" and "ShowCmd=1". The values are written without escaping,
// which works because Store admits only text that fits one line.
std::string LinkText(const ShellLinkRecord& r) {
  return "[ShellLink]\nTarget=" + Utf16ToUtf8(r.target) + "\nArguments=" + Utf16ToUtf8(r.arguments) +
         "\nWorkingDirectory=" + Utf16ToUtf8(r.workingDirectory) + "\nDescription=" + Utf16ToUtf8(r.description) +
         "\nIconLocation=" + Utf16ToUtf8(r.iconLocation) + "\nIconIndex=" + std::to_string(r.iconIndex) +
         "\nShowCmd=" + std::to_string(r.showCmd) + "\n";
}

// std::from_chars leaves value untouched when no number starts the text or it overflows int, so ""
// and "abc" give the fallback. Trailing text is ignored: "12x" gives 12.
int NumberOr(const std::string& text, int fallback) {
  int value = fallback;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// HRESULT_FROM_WIN32(0) is S_OK, so a failure that left no last error, such as a short write, is
// reported as ERROR_WRITE_FAULT instead of passing for success.
HRESULT LastErrorResult() { return HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT); }

class ShellLink final : public IShellLinkW, public IPersistFile {
 public:
  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // Both bases bring their own IUnknown. Answering IID_IUnknown through IShellLinkW each time
    // keeps that pointer the same whichever interface is asked, as COM identity requires.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellLinkW)) {
      *object = static_cast<IShellLinkW*>(this);
    } else if (IsEqualIID(iid, IID_IPersistFile) || IsEqualIID(iid, IID_IPersist)) {
      *object = static_cast<IPersistFile*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // The pointer handed out owns a reference, which the caller gives back with Release. The
    // failing paths return earlier and leave the count alone.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IShellLinkW
  HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, WIN32_FIND_DATAW*, DWORD) override {
    return CopyOut(link_.target, file, size);
  }
  HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int size) override {
    return CopyOut(link_.description, name, size);
  }
  HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR name) override { return Store(link_.description, name); }
  HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR dir, int size) override {
    return CopyOut(link_.workingDirectory, dir, size);
  }
  HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR dir) override { return Store(link_.workingDirectory, dir); }
  HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR args, int size) override {
    return CopyOut(link_.arguments, args, size);
  }
  HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR args) override { return Store(link_.arguments, args); }
  HRESULT STDMETHODCALLTYPE GetHotkey(WORD* hotkey) override {
    if (hotkey) *hotkey = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetShowCmd(int* show) override {
    if (show == nullptr) return E_POINTER;
    *show = link_.showCmd;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetShowCmd(int show) override {
    link_.showCmd = show;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* icon) override {
    if (icon) *icon = link_.iconIndex;
    return CopyOut(link_.iconLocation, path, size);
  }
  HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int icon) override {
    link_.iconIndex = icon;
    return Store(link_.iconLocation, path);
  }
  HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) override {
    // A link must have a target, so an empty path is refused before Store and the old target
    // stays.
    if (WideView(file).empty()) return E_INVALIDARG;
    return Store(link_.target, file);
  }

  // IPersistFile
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override {
    if (clsid == nullptr) return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Load(LPCOLESTR fileName, DWORD) override {
    auto link = ReadShellLink(WideView(fileName));
    // The record and the current path change only after a successful read, so a failed Load keeps
    // the earlier state.
    if (!link) return LastErrorResult();
    link_ = *link;
    current_ = WideView(fileName);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Save(LPCOLESTR fileName, BOOL remember) override {
    // A null fileName means the path last loaded or remembered. A new object has none, so
    // Save(nullptr, ...) on it ends in E_INVALIDARG.
    const std::u16string name(fileName != nullptr ? WideView(fileName) : std::u16string_view(current_));
    if (name.empty()) return E_INVALIDARG;
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastErrorResult();
    const std::string text = LinkText(link_);
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // The result is taken before CloseHandle, which could change the last error. A write that
    // succeeds but stores fewer bytes than asked counts as a failure.
    const HRESULT hr = ok && written == text.size() ? S_OK : LastErrorResult();
    CloseHandle(file);
    // With remember FALSE the link is written as a copy, and later saves without a name still go
    // to the earlier path.
    if (SUCCEEDED(hr) && remember) current_ = name;
    return hr;
  }
  HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* fileName) override {
    if (fileName == nullptr) return E_POINTER;
    // LPTR zero-fills the block, so the extra character is already the terminator: a path of 8
    // characters takes 9, and the copy fills the first 8.
    auto* out = static_cast<LPOLESTR>(LocalAlloc(LPTR, (current_.size() + 1) * sizeof(WCHAR)));
    if (out == nullptr) return E_OUTOFMEMORY;
    std::copy(current_.begin(), current_.end(), out);
    *fileName = out;
    return current_.empty() ? S_FALSE : S_OK;
  }

 private:
  // Starts at one for the creator, matching the single reference RegisterComClass expects from its
  // create function.
  LONG refs_ = 1;
  ShellLinkRecord link_;
  std::u16string current_;
};

// The link class is creatable in every process that has the shell.
const bool kRegistered = [] {
  // The cast goes through IShellLinkW because a direct one to IUnknown would be ambiguous; it is
  // the same base QueryInterface answers with.
  RegisterComClass(CLSID_ShellLink, [] { return static_cast<IUnknown*>(static_cast<IShellLinkW*>(new ShellLink)); });
  return true;
}();

}  // namespace

// Every empty result leaves a last error that Load turns into its HRESULT: path and read errors
// come from the helpers, and a file without a ShellLink record gives ERROR_INVALID_DATA.
std::optional<ShellLinkRecord> ReadShellLink(std::u16string_view windowsPath) {
  const auto host = MapWindowsPath(windowsPath);
  if (!host) return std::nullopt;
  const auto text = ReadHostFile(*host);
  if (!text) return std::nullopt;
  const auto records = TextRecords(*text, "ShellLink");
  if (records.empty()) {
    SetLastError(ERROR_INVALID_DATA);
    return std::nullopt;
  }
  // Only the first ShellLink record counts; later ones are ignored.
  const TextRecord& r = records.front();
  ShellLinkRecord link;
  link.target = Utf8ToUtf16(RecordField(r, "Target"));
  link.arguments = Utf8ToUtf16(RecordField(r, "Arguments"));
  link.workingDirectory = Utf8ToUtf16(RecordField(r, "WorkingDirectory"));
  link.description = Utf8ToUtf16(RecordField(r, "Description"));
  link.iconLocation = Utf8ToUtf16(RecordField(r, "IconLocation"));
  link.iconIndex = NumberOr(RecordField(r, "IconIndex"), 0);
  // Falls back to 1, the default a new ShellLinkRecord has, so an unreadable number acts like an
  // unset one.
  link.showCmd = NumberOr(RecordField(r, "ShowCmd"), 1);
  return link;
}

BOOL PathIsDirectoryW(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  // INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit included, so it must be ruled
  // out first. A folder gives 16, not TRUE, so compare the result with FALSE.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
             ? static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY)
             : FALSE;
}
