// The status component's list of network printers, a text file a person
// edits: a bad line is skipped, nothing is raised, and a list that was read
// is written back and read again unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "platform/clr/snmp_status/network_printers.h"
#include "tests/fuzz/machine_input.h"

namespace {

bool SameList(const std::vector<NARV_SNMP_STATUS::NetworkPrinter>& a,
              const std::vector<NARV_SNMP_STATUS::NetworkPrinter>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.address == y.address && x.name == y.name;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace NARV_SNMP_STATUS;
  UseFuzzMachine();
  // A message for every skipped line would only slow the fuzzing down.
  std::cerr.rdbuf(nullptr);
  WriteInputFile(NetworkListPath(), data, size);
  std::vector<NetworkPrinter> printers = ReadNetworkPrinters().value();
  WriteNetworkPrinters(printers);
  if (!SameList(ReadNetworkPrinters().value(), printers)) abort();
  return 0;
}
