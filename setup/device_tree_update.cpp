/*
 * Requests re-enumeration from the root device, located by a null id, optionally followed by a
 * fixed blocking sleep.
 */
#include "setup/device_tree_update.h"

#include "platform/devices/cfgmgr32.h"
#include "platform/win/clock.h"

void ReenumerateDeviceTree() {
  DEVINST root = 0;
  if (CM_Locate_DevNodeW(&root, nullptr, CM_LOCATE_DEVNODE_CANCELREMOVE) == CR_SUCCESS) CM_Reenumerate_DevNode(root, 0);
}

void ReenumerateAndWait(DWORD milliseconds) {
  ReenumerateDeviceTree();
  Sleep(milliseconds);
}
