// How the runtime sees the component: assembly D4710LW_SNMP_STATUS 1.0.0.0
// with the class NARV_SNMP_STATUS.SNMP_status.
#include "platform/clr/assembly.h"
#include "platform/clr/snmp_status/snmp_status.h"
#include "platform/clr/snmp_status/status_methods.h"
#include "platform/win/types.h"

namespace {

using NARV_SNMP_STATUS::SNMP_status;

// Kept at namespace scope because kTypes refers to these entries through a span, which owns
// nothing.
const auto kMethods =
    NARV_SNMP_STATUS::StatusMethods<SNMP_status>(clr::Method<&SNMP_status::clr_narv>::Info("clr_narv"));

const clr::TypeInfo kTypes[] = {
    {"NARV_SNMP_STATUS.SNMP_status", &clr::Construct<SNMP_status>, &clr::Destroy<SNMP_status>, kMethods},
};

// LoadType compares name and version for exact equality, so changing either makes callers with the
// old reference get null.
const clr::AssemblyInfo kAssembly{"D4710LW_SNMP_STATUS", "1.0.0.0", kTypes};

}  // namespace

D47_EXPORT const clr::AssemblyInfo* ClrAssemblyInfo() { return &kAssembly; }
