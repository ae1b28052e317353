// The status class's methods under the names callers bind to, for any class
// with the component's methods (the component and stand-ins for it).
#pragma once

#include "platform/clr/assembly.h"

#include <array>

namespace NARV_SNMP_STATUS {

template <typename C, typename... Extra>
std::array<clr::MethodInfo, 11 + sizeof...(Extra)> StatusMethods(Extra... extra) {
  return {
      clr::Method<&C::MFCPrinterPort>::Info("MFCPrinterPort"),
      clr::Method<&C::changeIPofPrinter>::Info("changeIPofPrinter"),
      clr::Method<&C::check8260online>::Info("check8260online"),
      clr::Method<&C::check_online_device>::Info("check_online_device"),
      clr::Method<&C::getUSBSerialStr>::Info("getUSBSerialStr"),
      clr::Method<&C::get_net_printer_ips>::Info("get_net_printer_ips"),
      clr::Method<&C::get_online_device>::Info("get_online_device"),
      clr::Method<&C::get_snmp_status>::Info("get_snmp_status"),
      clr::Method<&C::mDNS_narv>::Info("mDNS_narv"),
      clr::Method<&C::registerPCto8260>::Info("registerPCto8260"),
      clr::Method<&C::registerPCtoMFP>::Info("registerPCtoMFP"),
      extra...,
  };
}

}  // namespace NARV_SNMP_STATUS
