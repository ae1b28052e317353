// A status component whose every method records its call in the test
// program's script and gives the scripted answer.
#include "platform/clr/assembly.h"
#include "platform/clr/snmp_status/status_methods.h"
#include "platform/win/types.h"
#include "tests/status/support/component_script.h"

#include <type_traits>

namespace {

using clr::Binding;
using clr::Byte;
using clr::Int32;
using clr::String;

// The quotes keep an empty string apart from a null one. Each UTF-16 unit is narrowed to one char,
// so 0x00FC is recorded as the byte FC.
std::string Text(const String& s) { return s ? "\"" + std::string(s->begin(), s->end()) + "\"" : "null"; }
std::string Text(Int32 n) { return std::to_string(n); }
// Gives the byte's number and not a character: 0xF9 becomes "249".
std::string Text(Byte n) { return std::to_string(n); }

// Shared body of the methods below. It records the call first and raises second, so a raising
// method still shows up in the script. R picks the answer field at compile time; for void none of
// the branches applies and the function just ends.
template <typename R, typename... A>
R Answer(const char* method, Binding binding, A... args) {
  ComponentScript& script = TheComponentScript();
  script.calls.push_back({method, binding, {Text(args)...}});
  if (script.raises) throw clr::Exception(std::string(method) + " raised");
  if constexpr (std::is_same_v<R, bool>) return script.boolResult;
  if constexpr (std::is_same_v<R, Int32>) return script.intResult;
  if constexpr (std::is_same_v<R, String>) return script.stringResult;
}

constexpr Binding S = Binding::Static;
constexpr Binding I = Binding::Instance;

struct SNMP_status {
  // Counts constructions in the shared script, which is how a test sees that a call made its own
  // object.
  SNMP_status() { ++TheComponentScript().objectsMade; }

  static bool MFCPrinterPort(String a) { return Answer<bool>("MFCPrinterPort", S, a); }
  bool changeIPofPrinter(String a, String b) { return Answer<bool>("changeIPofPrinter", I, a, b); }
  bool check8260online(String a, Int32 n) { return Answer<bool>("check8260online", I, a, n); }
  void check_online_device() { Answer<void>("check_online_device", I); }
  static String getUSBSerialStr(Byte a, Byte b) { return Answer<String>("getUSBSerialStr", S, a, b); }
  String get_net_printer_ips() { return Answer<String>("get_net_printer_ips", I); }
  static Int32 get_online_device() { return Answer<Int32>("get_online_device", S); }
  String get_snmp_status(String a, String b) { return Answer<String>("get_snmp_status", I, a, b); }
  static Int32 mDNS_narv() { return Answer<Int32>("mDNS_narv", S); }
  void registerPCto8260(String a) { Answer<void>("registerPCto8260", I, a); }
  void registerPCtoMFP(String a) { Answer<void>("registerPCtoMFP", I, a); }
};

const auto kMethods = NARV_SNMP_STATUS::StatusMethods<SNMP_status>();

// Ties the type's full name to the functions that make and destroy its object and to its method
// table.
const clr::TypeInfo kTypes[] = {
    {"NARV_SNMP_STATUS.SNMP_status", &clr::Construct<SNMP_status>, &clr::Destroy<SNMP_status>, kMethods},
};

// The version comes from a build definition, so the same source yields both the accepted component
// and the one refused for its version.
const clr::AssemblyInfo kAssembly{"D4710LW_SNMP_STATUS", SCRIPTED_COMPONENT_VERSION, kTypes};

}  // namespace

// Hands out a pointer to a constant inside this library, so it is good only while the library
// stays loaded.
D47_EXPORT const clr::AssemblyInfo* ClrAssemblyInfo() { return &kAssembly; }
