// How the runtime sees the component: assembly D4710LW_SNMP_STATUS 1.0.0.0
// with the class NARV_SNMP_STATUS.SNMP_status.
#include "platform/clr/assembly.h"
#include "platform/clr/snmp_status/snmp_status.h"
#include "platform/win/types.h"

namespace {

using NARV_SNMP_STATUS::SNMP_status;

const clr::MethodInfo kMethods[] = {
    clr::Method<&SNMP_status::MFCPrinterPort>::Info("MFCPrinterPort"),
    clr::Method<&SNMP_status::changeIPofPrinter>::Info("changeIPofPrinter"),
    clr::Method<&SNMP_status::check8260online>::Info("check8260online"),
    clr::Method<&SNMP_status::check_online_device>::Info("check_online_device"),
    clr::Method<&SNMP_status::getUSBSerialStr>::Info("getUSBSerialStr"),
    clr::Method<&SNMP_status::get_net_printer_ips>::Info("get_net_printer_ips"),
    clr::Method<&SNMP_status::get_online_device>::Info("get_online_device"),
    clr::Method<&SNMP_status::get_snmp_status>::Info("get_snmp_status"),
    clr::Method<&SNMP_status::mDNS_narv>::Info("mDNS_narv"),
    clr::Method<&SNMP_status::registerPCto8260>::Info("registerPCto8260"),
    clr::Method<&SNMP_status::registerPCtoMFP>::Info("registerPCtoMFP"),
    clr::Method<&SNMP_status::clr_narv>::Info("clr_narv"),
};

const clr::TypeInfo kTypes[] = {
    {"NARV_SNMP_STATUS.SNMP_status", &clr::Construct<SNMP_status>, &clr::Destroy<SNMP_status>, kMethods},
};

const clr::AssemblyInfo kAssembly{"D4710LW_SNMP_STATUS", "1.0.0.0", kTypes};

}  // namespace

D47_EXPORT const clr::AssemblyInfo* ClrAssemblyInfo() { return &kAssembly; }
