// A fresh machine with the status component copied into a folder of drive C:
// and loaded through the runtime, and the machine's network list.
#pragma once

#include "platform/clr/runtime.h"
#include "platform/win/sim/testing.h"

#include <gtest/gtest.h>

#include <string>

class InstalledComponent : public ::testing::Test {
 protected:
  void SetUp() override;

  // Replaces the machine's network list with `text`.
  void ListPrinters(const std::string& text) const;
  std::string NetworkList() const;
  std::string ParamFileBytes() const;

  template <typename Shape, typename... A>
  auto Static(const char* name, A... args) const {
    return clr::Invoke<Shape>::Static(*type, name, args...);
  }

  template <typename Shape, typename... A>
  auto Instance(const char* name, A... args) const {
    clr::Object object = clr::New(*type);
    return clr::Invoke<Shape>::Instance(*type, object.get(), name, args...);
  }

  ScopedMachineRoot root;
  std::filesystem::path folder = root.path() / "C" / "net";
  std::filesystem::path file;
  const clr::TypeInfo* type = nullptr;
};

inline constexpr clr::AssemblyRef kComponent{"D4710LW_SNMP_STATUS", "1.0.0.0"};
inline constexpr char kStatusClass[] = "NARV_SNMP_STATUS.SNMP_status";
