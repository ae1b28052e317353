#include "platform/devices/sim/device_tree.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStateFolder[] = u"C:\\Windows\\System32\\config\\devices";

std::u16string Lower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

// A decimal number of a state line; 0 when it is not one.
DWORD NumberOf(std::u16string_view text) {
  DWORD value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    const DWORD digit = static_cast<DWORD>(c - u'0');
    if (value > (0xFFFFFFFFu - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

// One "Key=Value" line of a [Device] record onto the node.
void ApplyLine(DeviceNode& node, std::string_view key, std::u16string value) {
  if (key == "InstanceId") {
    node.instanceId = std::move(value);
  } else if (key == "DevInst") {
    node.devInst = NumberOf(value);
  } else if (key == "Parent") {
    node.parentId = std::move(value);
  } else if (key == "SetupClass") {
    node.setupClass = std::move(value);
  } else if (key == "Description") {
    node.description = std::move(value);
  } else if (key == "HardwareId") {
    node.hardwareIds.push_back(std::move(value));
  } else if (key == "CompatibleId") {
    node.compatibleIds.push_back(std::move(value));
  } else if (key == "DriverInf") {
    node.driverInf = std::move(value);
  } else if (key == "DriverDescription") {
    node.driverDescription = std::move(value);
  } else if (key == "Problem") {
    node.problem = NumberOf(value);
  } else if (key == "Present") {
    node.present = value == u"1";
  } else if (key == "Interface") {
    size_t space = value.find(u' ');
    if (space != std::u16string::npos) node.interfaces.push_back({value.substr(0, space), value.substr(space + 1)});
  } else if (key == "SimulatedPrinter") {
    node.simulatedPrinter = std::move(value);
  }
}

void KeepIfComplete(std::vector<DeviceNode>& devices, std::optional<DeviceNode>& node) {
  if (node && !node->instanceId.empty()) devices.push_back(std::move(*node));
  node.reset();
}

std::optional<fs::path> StateFilePath() {
  std::optional<fs::path> folder = DevicesStateFolder();
  if (!folder) return std::nullopt;
  return *folder / "devices.txt";
}

}  // namespace

std::string DeviceTreeText(const std::vector<DeviceNode>& devices) {
  std::ostringstream out;
  auto line = [&](std::string_view key, std::u16string_view value) {
    if (!value.empty()) out << key << '=' << Utf16ToUtf8(value) << "\n";
  };
  for (const DeviceNode& node : devices) {
    out << "[Device]\nInstanceId=" << Utf16ToUtf8(node.instanceId) << "\n";
    if (node.devInst != 0) out << "DevInst=" << node.devInst << "\n";
    line("Parent", node.parentId);
    out << "SetupClass=" << Utf16ToUtf8(node.setupClass) << "\n";
    line("Description", node.description);
    for (const auto& id : node.hardwareIds) out << "HardwareId=" << Utf16ToUtf8(id) << "\n";
    for (const auto& id : node.compatibleIds) out << "CompatibleId=" << Utf16ToUtf8(id) << "\n";
    line("DriverInf", node.driverInf);
    line("DriverDescription", node.driverDescription);
    out << "Problem=" << node.problem << "\n";
    out << "Present=" << (node.present ? 1 : 0) << "\n";
    for (const auto& entry : node.interfaces) {
      out << "Interface=" << Utf16ToUtf8(entry.classGuid) << ' ' << Utf16ToUtf8(entry.path) << "\n";
    }
    if (!node.simulatedPrinter.empty()) out << "SimulatedPrinter=" << Utf16ToUtf8(node.simulatedPrinter) << "\n";
    out << "\n";
  }
  return out.str();
}

std::vector<DeviceNode> ParseDeviceTree(std::string_view text) {
  std::vector<DeviceNode> devices;
  std::optional<DeviceNode> node;
  for (std::string_view line : TextLines(text)) {
    if (line == "[Device]") {
      KeepIfComplete(devices, node);
      node.emplace();
      continue;
    }
    const std::optional<KeyValue> entry = SplitKeyValue(line);
    if (!node || !entry) continue;
    ApplyLine(*node, entry->key, Utf8ToUtf16(entry->value));
  }
  KeepIfComplete(devices, node);
  return devices;
}

std::optional<fs::path> DevicesStateFolder() { return MapOrCreateWindowsFolder(kStateFolder); }

std::vector<DeviceNode> LoadDeviceTree() {
  std::optional<fs::path> path = StateFilePath();
  std::optional<std::string> text = path ? ReadStoreFile(*path) : std::nullopt;
  return text ? ParseDeviceTree(*text) : std::vector<DeviceNode>{};
}

bool SaveDeviceTree(const std::vector<DeviceNode>& devices) {
  std::optional<fs::path> path = StateFilePath();
  return path && WriteFileAtomically(*path, DeviceTreeText(devices));
}

std::optional<InterfacePathMatch> FindDeviceByInterfacePath(std::u16string_view path) {
  for (DeviceNode& node : LoadDeviceTree()) {
    for (const auto& entry : node.interfaces) {
      if (path.size() >= entry.path.size() && EqualsNoCase(path.substr(0, entry.path.size()), entry.path)) {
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
  node.hardwareIds = {u"USB\\" + ids + u"&REV_0100", u"USB\\" + ids};
  node.interfaces.push_back({kGuidDevInterfaceUsbPrint, u"\\\\?\\usb#" + Lower(ids) + u"#" + std::u16string(serial) +
                                                          u"#" + Lower(kGuidDevInterfaceUsbPrint)});
  return node;
}

bool AddOrReplaceDevice(const DeviceNode& node) {
  std::vector<DeviceNode> devices = LoadDeviceTree();
  auto same = [&](const DeviceNode& d) { return EqualsNoCase(d.instanceId, node.instanceId); };
  auto it = std::find_if(devices.begin(), devices.end(), same);
  if (it != devices.end()) {
    DWORD number = it->devInst;
    *it = node;
    it->devInst = number;
  } else {
    devices.push_back(node);
    devices.back().devInst = 0;
  }
  NumberNodes(devices);
  return SaveDeviceTree(devices);
}

bool RemoveDevice(std::u16string_view instanceId) {
  std::vector<DeviceNode> devices = LoadDeviceTree();
  size_t removed = std::erase_if(devices, [&](const DeviceNode& d) { return EqualsNoCase(d.instanceId, instanceId); });
  return removed > 0 && SaveDeviceTree(devices);
}

void NumberNodes(std::vector<DeviceNode>& devices) {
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
