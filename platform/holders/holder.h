// A holder owns one handle of the platform and closes it, with the kind's
// own closing function, when it goes or takes another handle. Either
// failure value of the opening calls (null or INVALID_HANDLE_VALUE) counts as
// no handle and is never closed.
#pragma once

#include <utility>

#include "platform/win/handles.h"
#include "platform/win/module.h"
#include "platform/win/types.h"

template <class Handle, auto Close>
class Holder {
 public:
  Holder() = default;
  explicit Holder(Handle handle) : handle_(handle) {}
  ~Holder() { reset(); }
  Holder(Holder&& other) noexcept : handle_(other.release()) {}
  Holder& operator=(Holder&& other) noexcept {
    reset(other.release());
    return *this;
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool Valid() const {
    return handle_ != Handle{} && reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
  }
  Handle get() const { return handle_; }
  // For the calls that hand a new handle out through a pointer: the old one
  // is closed first.
  Handle* put() {
    reset();
    return &handle_;
  }
  Handle release() { return std::exchange(handle_, Handle{}); }
  void reset(Handle handle = Handle{}) {
    if (Valid()) Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_{};
};

// Files, events, mutexes, processes: everything CloseHandle closes.
using HandleHolder = Holder<HANDLE, CloseHandle>;
using LibraryHolder = Holder<HMODULE, FreeLibrary>;
