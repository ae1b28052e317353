#include "platform/clr/runtime.h"

#include <dlfcn.h>

#include <string>

namespace clr {

const AssemblyInfo* LoadAssembly(const std::filesystem::path& file) {
  // A bare file name would make the loader search its own folders; an
  // assembly is only ever taken from the place the caller named.
  if (!file.has_parent_path()) return nullptr;
  // Never closed: the runtime keeps an assembly until the process ends.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto info = reinterpret_cast<AssemblyInfoProc>(dlsym(library, kAssemblyInfoExport));
  return info != nullptr ? info() : nullptr;
}

const TypeInfo* FindType(const AssemblyInfo& assembly, std::string_view typeName) {
  for (const TypeInfo& type : assembly.types) {
    if (type.fullName == typeName) return &type;
  }
  return nullptr;
}

const TypeInfo* LoadType(const std::filesystem::path& file, const AssemblyRef& ref, std::string_view typeName) {
  const AssemblyInfo* assembly = LoadAssembly(file);
  if (assembly == nullptr || assembly->name != ref.name || assembly->version != ref.version) return nullptr;
  return FindType(*assembly, typeName);
}

std::filesystem::path FolderOfModule(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

const MethodInfo* FindMethod(const TypeInfo& type, std::string_view name, Binding binding,
                             const std::type_info& shape) {
  for (const MethodInfo& method : type.methods) {
    if (method.name == name && method.binding == binding && *method.shape == shape) return &method;
  }
  return nullptr;
}

void ThrowMissingMethod(const TypeInfo& type, std::string_view name) {
  throw Exception(std::string(type.fullName) + " has no method " + std::string(name) + " of the shape asked for");
}

Object New(const TypeInfo& type) { return Object(type.construct(), type.destroy); }

}  // namespace clr
