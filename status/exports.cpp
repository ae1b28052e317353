// The bridge's exports: one component method each, in the component's own
// argument order.
#include "platform/win/types.h"
#include "status/component.h"

using status::Method;
using clr::Byte;
using clr::Int32;
using clr::String;

namespace {
// The binding decides how the method is looked up in the component, so it has to agree with the
// way the component declares it.
constexpr clr::Binding kStatic = clr::Binding::Static;
constexpr clr::Binding kInstance = clr::Binding::Instance;
}  // namespace

// False can be the component's own answer or a failed call. The last error is not cleared on
// success, so a caller that wants to tell the two apart sets it to zero beforehand.
D47_EXPORT bool MFCCreateTCPIPPort(char* a) { return Method<bool(String)>::Forward(kStatic, "MFCPrinterPort", a); }

D47_EXPORT bool change_device_ip(char* a, char* b) {
  return Method<bool(String, String)>::Forward(kInstance, "changeIPofPrinter", a, b);
}

D47_EXPORT bool check8260online(char* a, int n) {
  return Method<bool(String, Int32)>::Forward(kInstance, "check8260online", a, n);
}

D47_EXPORT void check_online_device() { Method<void()>::Forward(kInstance, "check_online_device"); }

D47_EXPORT void getUSBPortStr(unsigned char a, unsigned char b) {
  // The component's string has no taker: it is dropped, not copied out.
  status::Guarded<void>([&] { Method<String(Byte, Byte)>::Call(kStatic, "getUSBSerialStr", a, b); });
}

D47_EXPORT char* get_net_printer_ips() { return Method<String()>::Forward(kInstance, "get_net_printer_ips"); }

D47_EXPORT int get_online_device() { return Method<Int32()>::Forward(kStatic, "get_online_device"); }

// The text is newly made for the caller by StringToHGlobalAnsi; a failed call gives null.
D47_EXPORT char* get_snmp_status(char* a, char* b) {
  return Method<String(String, String)>::Forward(kInstance, "get_snmp_status", a, b);
}

D47_EXPORT int mdns_narv() { return Method<Int32()>::Forward(kStatic, "mDNS_narv"); }

// Without a result, a failure shows only in the last error.
D47_EXPORT void registerPCto8260(char* a) { Method<void(String)>::Forward(kInstance, "registerPCto8260", a); }

D47_EXPORT void registerPCtoMFP(char* a) { Method<void(String)>::Forward(kInstance, "registerPCtoMFP", a); }
