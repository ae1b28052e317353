// The machine's device tree: the devices that Plug and Play knows, with their
// hardware ids and device interfaces. It is kept as a plain text file under
// the machine root, so that every process of the machine (the installer,
// the WLAN tool, the simulated-printer tool) sees the same devices.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/sim/store_refusal.h"
#include "platform/win/types.h"

struct DeviceInterfaceEntry {
  std::u16string classGuid;  // "{XXXXXXXX-...}", compared without regard to case
  std::u16string path;       // "\\?\usb#vid_...#...#{...}"
};

// Problem numbers of a device node.
inline constexpr DWORD kProblemNone = 0;
inline constexpr DWORD kProblemFailedInstall = 28;  // no driver is installed

struct DeviceNode {
  std::u16string instanceId;   // "USB\VID_1A86&PID_7584\0001"
  // The node's number in the tree, the same in every device information set;
  // given when the node joins the tree (0 until then).
  DWORD devInst = 0;
  std::u16string parentId;     // instance id of the parent; empty under the root
  std::u16string setupClass;   // device setup class GUID text
  std::u16string description;  // what the device calls itself
  std::vector<std::u16string> hardwareIds;    // most specific first
  std::vector<std::u16string> compatibleIds;  // most specific first
  bool present = true;
  // The bound driver: its INF's file name ("oem3.inf", "usbprint.inf") and
  // the model's description; both empty while the node has no driver.
  std::u16string driverInf;
  std::u16string driverDescription;
  DWORD problem = kProblemNone;
  std::vector<DeviceInterfaceEntry> interfaces;
  // Name of the simulated printer answering on this device's pipes; empty
  // when nothing answers.
  std::u16string simulatedPrinter;
};

// The text form of the tree as a new file has it: a "[Device]" record a node.
std::string DeviceTreeText(const std::vector<DeviceNode>& devices);
// The tree's file (or the attached hardware's) as a person may have edited
// it: keys in any case, HardwareId, CompatibleId and Interface once an entry.
// A record without an InstanceId, or a value that does not read, is the line
// the store refuses.
struct DeviceTreeRead {
  std::vector<DeviceNode> devices;
  std::optional<UnreadableLine> unreadable;
};
DeviceTreeRead ReadDeviceTreeText(std::string_view text);
// The file after a change of its nodes from read to now (a node is the one of
// the same instance id): only the lines of what changed are rewritten, and
// what the store does not read stays as it was.
std::string DeviceTreeTextAfter(std::string_view text, const std::vector<DeviceNode>& read,
                                const std::vector<DeviceNode>& now);

// The host folder of the device facet's state (created on first use), and
// the name of the lock under which its files are changed.
std::optional<std::filesystem::path> DevicesStateFolder();
inline constexpr char kDevicesLock[] = "devices";

// The tree of the current machine, and the attached hardware: the nodes as
// they are when plugged in, without drivers ("hardware.txt" beside the tree).
// A missing file reads as no devices; one that does not read is refused (the
// program ends).
std::vector<DeviceNode> LoadDeviceTree();
std::vector<DeviceNode> LoadAttachedHardware();

// Both lists, changed together: change runs on them under the devices' lock,
// read, changed and written in one hold, so that a program running at the
// same time loses nothing of it. A file the change left as it was is not
// written. False when a file cannot be written.
struct MachineDevices {
  std::vector<DeviceNode> tree;
  std::vector<DeviceNode> attached;
};
bool UpdateDevices(const std::function<void(MachineDevices&)>& change);
bool UpdateDeviceTree(const std::function<void(std::vector<DeviceNode>&)>& change);
// The list replaced by these nodes.
bool SaveDeviceTree(const std::vector<DeviceNode>& devices);
bool SaveAttachedHardware(const std::vector<DeviceNode>& hardware);

// The device whose interface path begins `path` (either case), and what
// follows that interface path in `path` (e.g. "\PIPE00").
struct InterfacePathMatch {
  DeviceNode device;
  std::u16string rest;
};
std::optional<InterfacePathMatch> FindDeviceByInterfacePath(std::u16string_view path);

inline constexpr char16_t kGuidDevInterfaceUsbPrint[] = u"{28D78FAD-5A12-11D1-AE5B-0000F803A8C2}";
inline constexpr char16_t kGuidUsbSetupClass[] = u"{36FC9E60-C465-11CF-8056-444553540000}";

// A USB printer as Plug and Play lists it: hardware ids "USB\VID_v&PID_p&REV_0100"
// and "USB\VID_v&PID_p", and one USB printer interface.
DeviceNode MakeUsbPrinterNode(std::u16string_view vid, std::u16string_view pid, std::u16string_view serial);
// Adds the node, or replaces the one with the same instance id (which keeps
// its number).
bool AddOrReplaceDevice(const DeviceNode& node);
bool RemoveDevice(std::u16string_view instanceId);

// The node number of the tree's root; the root itself is not listed.
inline constexpr DWORD kRootDevInst = 1;
inline constexpr char16_t kRootInstanceId[] = u"HTREE\\ROOT\\0";

// Numbers every node that has none yet, after the highest in the tree.
void NumberNodes(std::vector<DeviceNode>& devices);
// The node and every node below it, children after their parent.
std::vector<const DeviceNode*> NodeWithDescendants(const std::vector<DeviceNode>& devices,
                                                   std::u16string_view instanceId);
const DeviceNode* FindNode(const std::vector<DeviceNode>& devices, std::u16string_view instanceId);
const DeviceNode* FindNodeByDevInst(const std::vector<DeviceNode>& devices, DWORD devInst);
// Drops the node and every node below it; answers whether any went.
bool EraseNodeWithDescendants(std::vector<DeviceNode>& devices, std::u16string_view instanceId);
// The node's hardware ids followed by its compatible ids.
std::vector<std::u16string> DeviceIds(const DeviceNode& node);
