// The configuration manager's view of the device tree: node status,
// locating nodes by instance id, and re-enumeration.
#pragma once

#include "platform/win/types.h"

using DEVINST = DWORD;
using PDEVINST = DEVINST*;
using CONFIGRET = DWORD;
using DEVINSTID_W = WCHAR*;

constexpr CONFIGRET CR_SUCCESS = 0x00;
constexpr CONFIGRET CR_INVALID_POINTER = 0x03;
constexpr CONFIGRET CR_INVALID_FLAG = 0x04;
constexpr CONFIGRET CR_INVALID_DEVNODE = 0x05;
constexpr CONFIGRET CR_NO_SUCH_DEVNODE = 0x0D;

constexpr ULONG DN_DRIVER_LOADED = 0x00000002;
constexpr ULONG DN_STARTED = 0x00000008;
constexpr ULONG DN_HAS_PROBLEM = 0x00000400;

constexpr ULONG CM_LOCATE_DEVNODE_NORMAL = 0x0;
constexpr ULONG CM_LOCATE_DEVNODE_PHANTOM = 0x1;
constexpr ULONG CM_LOCATE_DEVNODE_CANCELREMOVE = 0x2;

constexpr ULONG CM_PROB_FAILED_INSTALL = 28;

// A working node reports DN_DRIVER_LOADED | DN_STARTED and problem 0; one
// without a driver DN_HAS_PROBLEM and its problem number. A node that is not
// present answers CR_NO_SUCH_DEVNODE.
CONFIGRET CM_Get_DevNode_Status(PULONG pulStatus, PULONG pulProblemNumber, DEVINST dnDevInst, ULONG ulFlags);
// No or an empty id locates the root.
CONFIGRET CM_Locate_DevNodeW(PDEVINST pdnDevInst, DEVINSTID_W pDeviceID, ULONG ulFlags);
// Attached hardware missing from the tree comes back, and nodes without a
// driver get one from the driver store.
CONFIGRET CM_Reenumerate_DevNode(DEVINST dnDevInst, ULONG ulFlags);
