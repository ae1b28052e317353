// What a library standing in for a managed assembly publishes: its name and
// version and, per class, a parameterless constructor and its methods by
// name. Callers bind to methods by name and shape, as they would through the
// runtime, so an assembly can change without its callers being rebuilt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace clr {

// A managed string: UTF-16 text, or null.
using String = std::optional<std::u16string>;
using Byte = uint8_t;
using Int32 = int32_t;

// An error raised inside managed code; it travels up to the first native
// caller that catches it.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Binding { Static, Instance };

struct MethodInfo {
  const char* name;
  Binding binding;
  // typeid of the method's shape R(Args...); the runtime hands the entry out
  // only to a caller asking for the same shape.
  const std::type_info* shape;
  // The function itself; an instance method's entry takes the object first.
  void (*entry)();
};

struct TypeInfo {
  const char* fullName;  // namespace and class, "Namespace.Class"
  void* (*construct)();
  void (*destroy)(void*);
  std::span<const MethodInfo> methods;
};

struct AssemblyInfo {
  const char* name;
  const char* version;
  std::span<const TypeInfo> types;
};

// The one export through which the runtime reads an assembly library.
inline constexpr char kAssemblyInfoExport[] = "ClrAssemblyInfo";
using AssemblyInfoProc = const AssemblyInfo* (*)();

// The entry type of an instance method of shape R(Args...).
template <typename Shape>
struct InstanceEntryOf;
template <typename R, typename... A>
struct InstanceEntryOf<R(A...)> {
  using type = R (*)(void*, A...);
};

// Describes a static function or a member function as a method of a type:
//   clr::Method<&Printer::Status>::Info("Status")
template <auto F>
struct Method;

template <typename R, typename... A, R (*F)(A...)>
struct Method<F> {
  static MethodInfo Info(const char* name) {
    return {name, Binding::Static, &typeid(R(A...)), reinterpret_cast<void (*)()>(F)};
  }
};

template <typename C, typename R, typename... A, R (C::*F)(A...)>
struct Method<F> {
  static R Call(void* self, A... args) { return (static_cast<C*>(self)->*F)(args...); }
  static MethodInfo Info(const char* name) {
    return {name, Binding::Instance, &typeid(R(A...)), reinterpret_cast<void (*)()>(&Call)};
  }
};

// Constructor and destructor of a class for TypeInfo.
template <typename C>
void* Construct() {
  return new C();
}
template <typename C>
void Destroy(void* object) {
  delete static_cast<C*>(object);
}

}  // namespace clr
