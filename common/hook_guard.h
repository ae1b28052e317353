// The edge between a plug-in and the host that calls it. The host is not
// built to unwind an exception through its own frames, so whatever a
// plug-in's code throws ends at the hook or method the host called: that
// call answers its own failure, and the thread's last error says why
// (memory that could not be had, or an error inside the plug-in), as the
// host expects of a failing call.
#pragma once

#include <new>

#include "platform/win/errors.h"

// What a hook answers: body's answer, or failure if body throws.
template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_INTERNAL_ERROR);
  }
  return failure;
}

// What a COM method answers: body's HRESULT, E_OUTOFMEMORY when memory
// could not be had, E_UNEXPECTED for anything else it throws.
template <class Body>
HRESULT GuardedMethod(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return E_OUTOFMEMORY;
  } catch (...) {
    SetLastError(ERROR_INTERNAL_ERROR);
    return E_UNEXPECTED;
  }
}

// A hook of a DDI table: the plug-in's function Hook, answering Failure
// when it throws. Its address goes into the table in Hook's place.
template <auto Hook, auto Failure, class = decltype(Hook)>
struct GuardedHook;
template <auto Hook, auto Failure, class R, class... A>
struct GuardedHook<Hook, Failure, R (*)(A...)> {
  static R Call(A... args) noexcept {
    return Guarded(static_cast<R>(Failure), [&] { return Hook(args...); });
  }
};
