/*
 * Searches lists of device nodes by instance id, number, interface path and parent, and makes the
 * edits that keep them consistent. A tree is a flat vector in which a child names its parent's
 * instance id, so descendants are found by scanning. Edits to the stored tree run inside
 * UpdateDeviceTree, on the nodes as read under the lock. Pointers returned by the searches lead
 * into the caller's vector and hold only while it is unchanged.
 */
#include "platform/devices/sim/device_tree.h"

#include <algorithm>
#include <filesystem>

#include "platform/win/files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStateFolder[] = u"C:\\Windows\\System32\\config\\devices";

// Lowers A to Z alone, so the result does not depend on a locale; other characters pass unchanged.
std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

}  // namespace

std::optional<fs::path> DevicesStateFolder() { return MapOrCreateWindowsFolder(kStateFolder); }

std::optional<InterfacePathMatch> FindDeviceByInterfacePath(std::u16string_view path) {
  for (DeviceNode& node : LoadDeviceTree()) {
    for (const auto& entry : node.interfaces) {
      // The entry need only be the start of the path, in any case, and the first match in file
      // order wins. For an entry "P", the path "P\x" matches and leaves "\x" as the rest.
      if (path.size() >= entry.path.size() && EqualsNoCase(path.substr(0, entry.path.size()), entry.path)) {
        // Copied before the node is moved away, because entry belongs to that node.
        std::u16string rest(path.substr(entry.path.size()));
        return InterfacePathMatch{std::move(node), std::move(rest)};
      }
    }
  }
  return std::nullopt;
}

DeviceNode MakeUsbPrinterNode(std::u16string_view vid, std::u16string_view pid, std::u16string_view serial) {
  std::u16string ids = u"VID_" + ToUpperCase(vid) + u"&PID_" + ToUpperCase(pid);
  DeviceNode node;
  node.instanceId = u"USB\\" + ids + u"\\" + std::u16string(serial);
  node.setupClass = kGuidUsbSetupClass;
  // The id with the revision comes first, as hardware ids run from the most specific to the most
  // general.
  node.hardwareIds = {u"USB\\" + ids + u"&REV_0100", u"USB\\" + ids};
  node.interfaces.push_back({kGuidDevInterfaceUsbPrint, u"\\\\?\\usb#" + Lower(ids) + u"#" + std::u16string(serial) +
                                                          u"#" + Lower(kGuidDevInterfaceUsbPrint)});
  return node;
}

bool AddOrReplaceDevice(const DeviceNode& node) {
  return UpdateDeviceTree([&](std::vector<DeviceNode>& devices) {
    auto same = [&](const DeviceNode& d) { return EqualsNoCase(d.instanceId, node.instanceId); };
    auto it = std::find_if(devices.begin(), devices.end(), same);
    if (it != devices.end()) {
      // A replaced device keeps its number, so a DEVINST a caller already holds still names it;
      // the number in the given node is ignored.
      DWORD number = it->devInst;
      *it = node;
      it->devInst = number;
    } else {
      devices.push_back(node);
      // A number brought along might belong to another node here; 0 makes NumberNodes give a fresh
      // one.
      devices.back().devInst = 0;
    }
    NumberNodes(devices);
  });
}

// Removes this node alone and leaves its children; EraseNodeWithDescendants takes the whole
// branch.
bool RemoveDevice(std::u16string_view instanceId) {
  size_t removed = 0;
  const bool written = UpdateDeviceTree([&](std::vector<DeviceNode>& devices) {
    removed = std::erase_if(devices, [&](const DeviceNode& d) { return EqualsNoCase(d.instanceId, instanceId); });
  });
  // Both parts count: a write can succeed with nothing found, and a match can be lost to a failed
  // write.
  return written && removed > 0;
}

void NumberNodes(std::vector<DeviceNode>& devices) {
  // Starts at the root's number so that no node is given it, and takes in all nodes before
  // numbering any. Numbers 5, 0, 7, 0, with a root below 7, become 5, 8, 7, 9.
  DWORD highest = kRootDevInst;
  for (const DeviceNode& node : devices) highest = std::max(highest, node.devInst);
  for (DeviceNode& node : devices) {
    if (node.devInst == 0) node.devInst = ++highest;
  }
}

const DeviceNode* FindNode(const std::vector<DeviceNode>& devices, std::u16string_view instanceId) {
  for (const DeviceNode& node : devices) {
    if (EqualsNoCase(node.instanceId, instanceId)) return &node;
  }
  return nullptr;
}

const DeviceNode* FindNodeByDevInst(const std::vector<DeviceNode>& devices, DWORD devInst) {
  for (const DeviceNode& node : devices) {
    if (node.devInst == devInst) return &node;
  }
  return nullptr;
}

std::vector<const DeviceNode*> NodeWithDescendants(const std::vector<DeviceNode>& devices,
                                                   std::u16string_view instanceId) {
  // The node itself comes first and each descendant after the parent that brought it in; an
  // unknown id gives an empty list.
  std::vector<const DeviceNode*> found;
  if (const DeviceNode* node = FindNode(devices, instanceId)) found.push_back(node);
  // Breadth first over the found list itself; a cycle in a damaged file
  // cannot loop, since a node joins at most once.
  for (size_t i = 0; i < found.size(); ++i) {
    for (const DeviceNode& node : devices) {
      bool child = !node.parentId.empty() && EqualsNoCase(node.parentId, found[i]->instanceId);
      if (child && std::find(found.begin(), found.end(), &node) == found.end()) found.push_back(&node);
    }
  }
  return found;
}

bool EraseNodeWithDescendants(std::vector<DeviceNode>& devices, std::u16string_view instanceId) {
  std::vector<std::u16string> ids;
  // The ids are copied because erase_if shifts nodes within the vector, after which the pointers
  // would no longer lead to the same nodes.
  for (const DeviceNode* node : NodeWithDescendants(devices, instanceId)) ids.push_back(node->instanceId);
  std::erase_if(devices, [&](const DeviceNode& n) {
    return std::any_of(ids.begin(), ids.end(), [&](const std::u16string& id) { return EqualsNoCase(id, n.instanceId); });
  });
  return !ids.empty();
}

std::vector<std::u16string> DeviceIds(const DeviceNode& node) {
  std::vector<std::u16string> ids = node.hardwareIds;
  ids.insert(ids.end(), node.compatibleIds.begin(), node.compatibleIds.end());
  return ids;
}
