/*
 * Answers configuration manager calls from the stored device tree, which is loaded anew whenever a
 * call has to look up a node. Flags and pointers are checked first, and the root is answered
 * without consulting the tree. Each result is therefore a snapshot, and a node number is looked up
 * again on the next call.
 */
#include "platform/devices/cfgmgr32.h"

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/win/strings.h"

CONFIGRET CM_Get_DevNode_Status(PULONG pulStatus, PULONG pulProblemNumber, DEVINST dnDevInst, ULONG ulFlags) {
  if (!pulStatus || !pulProblemNumber) return CR_INVALID_POINTER;
  if (ulFlags != 0) return CR_INVALID_FLAG;
  *pulStatus = 0;
  *pulProblemNumber = 0;
  if (dnDevInst == kRootDevInst) {
    *pulStatus = DN_DRIVER_LOADED | DN_STARTED;
    return CR_SUCCESS;
  }
  // Must stay a named local, since the node found below points into it.
  const std::vector<DeviceNode> tree = LoadDeviceTree();
  const DeviceNode* node = FindNodeByDevInst(tree, dnDevInst);
  if (!node) return CR_INVALID_DEVNODE;
  // A number nobody has is CR_INVALID_DEVNODE, one of a known but absent device
  // CR_NO_SUCH_DEVNODE; both leave status and problem at 0.
  if (!node->present) return CR_NO_SUCH_DEVNODE;
  if (node->problem != kProblemNone) {
    *pulStatus = DN_HAS_PROBLEM;
    *pulProblemNumber = node->problem;
  } else {
    *pulStatus = DN_DRIVER_LOADED | DN_STARTED;
  }
  return CR_SUCCESS;
}

CONFIGRET CM_Locate_DevNodeW(PDEVINST pdnDevInst, DEVINSTID_W pDeviceID, ULONG ulFlags) {
  if (!pdnDevInst) return CR_INVALID_POINTER;
  *pdnDevInst = 0;
  // CANCELREMOVE is accepted but changes nothing below; only PHANTOM does, by letting an absent
  // device be located.
  if (ulFlags & ~(CM_LOCATE_DEVNODE_PHANTOM | CM_LOCATE_DEVNODE_CANCELREMOVE)) return CR_INVALID_FLAG;
  const std::u16string_view id = WideView(pDeviceID);
  if (id.empty() || EqualsNoCase(id, kRootInstanceId)) {
    *pdnDevInst = kRootDevInst;
    return CR_SUCCESS;
  }
  const std::vector<DeviceNode> tree = LoadDeviceTree();
  const DeviceNode* node = FindNode(tree, id);
  if (!node || (!node->present && !(ulFlags & CM_LOCATE_DEVNODE_PHANTOM))) return CR_NO_SUCH_DEVNODE;
  *pdnDevInst = node->devInst;
  return CR_SUCCESS;
}

// Every enumeration walks the whole tree: below any node there is nothing
// the simulated machine would find that the whole walk does not.
CONFIGRET CM_Reenumerate_DevNode(DEVINST dnDevInst, ULONG ulFlags) {
  if (ulFlags != 0) return CR_INVALID_FLAG;
  if (dnDevInst != kRootDevInst && !FindNodeByDevInst(LoadDeviceTree(), dnDevInst)) return CR_INVALID_DEVNODE;
  ReenumerateDevices();
  return CR_SUCCESS;
}
