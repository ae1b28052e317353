// What the hosted runtime was asked to run in this process, in order: each
// call of ExecuteInDefaultAppDomain on a started host, as its caller named
// the assembly, class, method and argument, whether the method ran or not.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/win/strings.h"

struct HostedCall {
  std::u16string assembly;
  std::u16string type;
  std::u16string method;
  std::u16string argument;
  bool operator==(const HostedCall&) const = default;
};

// How a failing test shows a call.
inline void PrintTo(const HostedCall& call, std::ostream* out) {
  *out << Utf16ToUtf8(call.assembly) << " " << Utf16ToUtf8(call.type) << "." << Utf16ToUtf8(call.method) << "(\""
       << Utf16ToUtf8(call.argument) << "\")";
}

std::vector<HostedCall> HostedCalls();
void ResetHostedCallsForTesting();
