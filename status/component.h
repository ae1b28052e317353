// The bridge's way into the status component: every call makes a new
// component object, converts the native arguments, calls one method by name
// and converts its result back.
#pragma once

#include "platform/clr/marshal.h"
#include "platform/clr/runtime.h"
#include "platform/win/errors.h"

#include <type_traits>
#include <utility>

namespace status {

// The component's class, loaded from "D4710LW_SNMP_STATUS.dll" beside the
// bridge; null when it is missing or is not the expected assembly.
const clr::TypeInfo* StatusClass();

// Native arguments as the component takes them.
inline clr::String Managed(const char* text) { return clr::StringFromAnsi(text); }
inline clr::Int32 Managed(int value) { return value; }
inline clr::Byte Managed(unsigned char value) { return value; }

// Managed results as native callers get them.
inline char* Native(const clr::String& text) { return clr::StringToHGlobalAnsi(text); }
inline bool Native(bool value) { return value; }
inline int Native(clr::Int32 value) { return value; }

// Raised when the component's class cannot be had at all.
class ComponentMissing : public clr::Exception {
 public:
  ComponentMissing() : clr::Exception("the status component cannot be loaded") {}
};

// What a caller gets for a call that could not be made or in which the
// component raised an error: false, a null string, and from an integer
// export -1, which no count of the component's is, so that "nothing
// searched" never reads as "nothing found".
template <typename Out>
Out FailedResult() {
  if constexpr (std::is_same_v<Out, int>) {
    return -1;
  } else {
    return Out();
  }
}

// Runs body; nothing that goes wrong inside leaves through a C export: the
// caller gets the failed result instead, with the last error telling a
// component that cannot be loaded (ERROR_MOD_NOT_FOUND) from one that failed
// (ERROR_UNHANDLED_EXCEPTION).
template <typename Out, typename Body>
Out Guarded(Body body) noexcept {
  try {
    return body();
  } catch (const ComponentMissing&) {
    SetLastError(ERROR_MOD_NOT_FOUND);
  } catch (...) {
    SetLastError(ERROR_UNHANDLED_EXCEPTION);
  }
  return FailedResult<Out>();
}

template <typename Shape>
struct Method;

template <typename R, typename... A>
struct Method<R(A...)> {
  // Calls the method `name` of the component, making a new object first
  // whether the method is static or not; raises clr::Exception when the
  // class or the method cannot be found.
  static R Call(clr::Binding binding, const char* name, A... args) {
    const clr::TypeInfo* type = StatusClass();
    if (type == nullptr) throw ComponentMissing();
    clr::Object object = clr::New(*type);
    return binding == clr::Binding::Static ? clr::Invoke<R(A...)>::Static(*type, name, args...)
                                           : clr::Invoke<R(A...)>::Instance(*type, object.get(), name, args...);
  }

  // One export: the guarded call with converted arguments and result.
  template <typename... In>
  static auto Forward(clr::Binding binding, const char* name, In... in) noexcept {
    if constexpr (std::is_void_v<R>) {
      Guarded<void>([&] { Call(binding, name, Managed(in)...); });
    } else {
      using Out = decltype(Native(std::declval<R>()));
      return Guarded<Out>([&] { return Native(Call(binding, name, Managed(in)...)); });
    }
  }
};

}  // namespace status
