// One handle table for every kernel object of the process, the interfaces
// that each kind of object implements (files, things to wait on), and the
// device namespaces ("\\.\..." and "\\?\...") that other facets serve.
#pragma once

#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// A new handle for object; the object lives while any handle or other owner
// holds it.
HANDLE AllocateHandle(std::shared_ptr<KernelObject> object);
// How many handles the process holds open: tests check that a call closes
// what it opened.
size_t OpenHandleCount();

// The object behind handle, or null (last error ERROR_INVALID_HANDLE) when
// the handle is unknown or of another kind.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle);

// Anything that ReadFile, WriteFile and the file-pointer functions work on.
// Each returns false with the last error set on failure.
class FileObject : public KernelObject {
 public:
  virtual bool Read(void* buffer, DWORD size, DWORD* done) = 0;
  virtual bool Write(const void* buffer, DWORD size, DWORD* done) = 0;
  virtual bool Seek(int64_t distance, DWORD method, uint64_t* position) = 0;
  virtual bool Size(uint64_t* size) = 0;
  virtual bool SetEnd() = 0;
  virtual bool Flush() = 0;
};

// Opens a path of a device namespace with CreateFileW's arguments; returns
// null with the last error set when it cannot.
using DeviceOpener = std::function<std::shared_ptr<FileObject>(std::u16string_view path, DWORD access,
                                                               DWORD shareMode, DWORD disposition, DWORD flags)>;

// CreateFileW hands every path that begins with prefix (compared without
// regard to case, e.g. u"\\\\?\\usb#") to opener; the longest prefix wins.
void RegisterDeviceOpener(std::u16string prefix, DeviceOpener opener);
void UnregisterDeviceOpener(std::u16string_view prefix);
// The opener for path, if any.
DeviceOpener FindDeviceOpener(std::u16string_view path);

// Anything WaitForSingleObject can wait on; other facets (processes) derive
// from it too. Wait returns WAIT_OBJECT_0 or WAIT_TIMEOUT.
class WaitableObject : public KernelObject {
 public:
  virtual DWORD Wait(DWORD timeout) = 0;
};

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  auto typed = std::dynamic_pointer_cast<T>(LookupHandle(handle));
  if (!typed) SetLastError(ERROR_INVALID_HANDLE);
  return typed;
}
