// The runtime's side of assemblies: loading an assembly library, finding a
// class and its methods by name, and making objects.
#pragma once

#include "platform/clr/assembly.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace clr {

// An assembly as a caller references it.
struct AssemblyRef {
  std::string_view name;
  std::string_view version;
};

// Loads the assembly library at `file` (a host path, never searched for);
// null when it cannot be loaded or is no assembly. An assembly, once loaded,
// stays loaded for the life of the process.
const AssemblyInfo* LoadAssembly(const std::filesystem::path& file);

const TypeInfo* FindType(const AssemblyInfo& assembly, std::string_view typeName);

// Loads the library at `file` (a host path) as the assembly `ref` and finds
// the class `typeName` in it. Null when the file cannot be loaded, holds
// another assembly or version, or lacks the class.
const TypeInfo* LoadType(const std::filesystem::path& file, const AssemblyRef& ref, std::string_view typeName);

// Folder of the library or program file that holds `address`: where an
// assembly's own references are looked for.
std::filesystem::path FolderOfModule(const void* address);

// The method `name` with that binding and shape, or null.
const MethodInfo* FindMethod(const TypeInfo& type, std::string_view name, Binding binding,
                             const std::type_info& shape);

template <typename Shape>
Shape* FindStatic(const TypeInfo& type, std::string_view name) {
  const MethodInfo* method = FindMethod(type, name, Binding::Static, typeid(Shape));
  return method != nullptr ? reinterpret_cast<Shape*>(method->entry) : nullptr;
}

template <typename Shape>
typename InstanceEntryOf<Shape>::type FindInstance(const TypeInfo& type, std::string_view name) {
  const MethodInfo* method = FindMethod(type, name, Binding::Instance, typeid(Shape));
  return method != nullptr ? reinterpret_cast<typename InstanceEntryOf<Shape>::type>(method->entry) : nullptr;
}

// Raised for a method that a class lacks, as the runtime's binder does.
[[noreturn]] void ThrowMissingMethod(const TypeInfo& type, std::string_view name);

// Calls the static method `name`, or the instance method `name` on `object`;
// raises clr::Exception when the class has no such method of shape Shape.
template <typename Shape>
struct Invoke;

template <typename R, typename... A>
struct Invoke<R(A...)> {
  static R Static(const TypeInfo& type, std::string_view name, A... args) {
    if (auto method = FindStatic<R(A...)>(type, name)) return method(args...);
    ThrowMissingMethod(type, name);
  }
  static R Instance(const TypeInfo& type, void* object, std::string_view name, A... args) {
    if (auto method = FindInstance<R(A...)>(type, name)) return method(object, args...);
    ThrowMissingMethod(type, name);
  }
};

// An object of a loaded class; dropped with its owner, as the collector would.
using Object = std::unique_ptr<void, void (*)(void*)>;
Object New(const TypeInfo& type);

}  // namespace clr
