/*
 * Prepares the machine that the component tests start from, and gives them access to its network
 * list and the component's parameter file.
 */
#include "tests/platform/clr/support/installed_component.h"

#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "tests/status/support/built_files.h"

#include <fstream>

void InstalledComponent::SetUp() {
  file = PlaceBuiltFile("D4710LW_SNMP_STATUS.dll", folder, "D4710LW_SNMP_STATUS.dll");
  type = clr::LoadType(file, kComponent, kStatusClass);
  // A fatal failure in SetUp keeps the test body from running, so tests can dereference type
  // without checking it.
  ASSERT_NE(type, nullptr);
}

void InstalledComponent::ListPrinters(const std::string& text) const {
  std::filesystem::create_directories(root.path() / "network");
  std::ofstream(root.path() / "network" / "printers.txt", std::ios::binary) << text;
}

std::string InstalledComponent::NetworkList() const { return ReadHostFile(root.path() / "network" / "printers.txt").value_or(""); }

std::string InstalledComponent::ParamFileBytes() const { return ReadHostFile(folder / "D4710LW_NET_Param.ini").value_or(""); }
