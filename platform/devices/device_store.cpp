// The device tree's and the attached hardware's files: "[Device]" records,
// read as a person may have edited them and written back changing only the
// lines of what changed, under the devices' lock.
#include <filesystem>

#include "platform/devices/sim/device_tree.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/record_file.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char kKind[] = "Device";
constexpr char kTreeFile[] = "devices.txt";
constexpr char kHardwareFile[] = "hardware.txt";

// A field left out reads as 0, so a record need not give DevInst or Problem; text that is there
// must be a whole number.
std::optional<DWORD> Number(std::string_view text) { return text.empty() ? DWORD{0} : WholeNumber<DWORD>(text); }

// Written 1 or 0; a device whose file does not say is there.
std::optional<bool> PresentFlag(std::string_view text) {
  if (text.empty() || text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

std::vector<std::u16string> WideValues(const TextRecord& record, std::string_view key) {
  std::vector<std::u16string> values;
  for (const std::string& value : RecordValues(record, key)) values.push_back(Utf8ToUtf16(value));
  return values;
}

// "{class guid} path", one an entry; an entry without its blank is the one
// that does not read.
std::optional<std::vector<DeviceInterfaceEntry>> Interfaces(const TextRecord& record, size_t& unreadable) {
  std::vector<DeviceInterfaceEntry> entries;
  for (const std::u16string& value : WideValues(record, "Interface")) {
    // Only the first blank divides the entry, so a path may itself contain blanks.
    const size_t space = value.find(u' ');
    if (space == std::u16string::npos) {
      // The position among the record's Interface values, counted from 0: when the third lacks its
      // blank, two entries have been read and this is 2.
      unreadable = entries.size();
      return std::nullopt;
    }
    entries.push_back({value.substr(0, space), value.substr(space + 1)});
  }
  return entries;
}

// Reads every field first and only then decides. The checks run in a fixed order, so of several
// bad fields the first in the chain is the one named. InstanceId alone must be given: an absent
// DevInst or Problem means 0, an absent Present means 1, and absent texts stay empty.
std::optional<DeviceNode> DeviceFrom(const TextRecord& record, std::string& unreadable, size_t& occurrence) {
  DeviceNode node;
  auto text = [&](const char* key) { return Utf8ToUtf16(RecordField(record, key)); };
  node.instanceId = text("InstanceId");
  node.parentId = text("Parent");
  node.setupClass = text("SetupClass");
  node.description = text("Description");
  node.hardwareIds = WideValues(record, "HardwareId");
  node.compatibleIds = WideValues(record, "CompatibleId");
  node.driverInf = text("DriverInf");
  node.driverDescription = text("DriverDescription");
  node.simulatedPrinter = text("SimulatedPrinter");
  const std::optional<DWORD> devInst = Number(RecordField(record, "DevInst"));
  const std::optional<DWORD> problem = Number(RecordField(record, "Problem"));
  const std::optional<bool> present = PresentFlag(RecordField(record, "Present"));
  std::optional<std::vector<DeviceInterfaceEntry>> interfaces = Interfaces(record, occurrence);
  if (node.instanceId.empty()) unreadable = "InstanceId";
  else if (!devInst) unreadable = "DevInst";
  else if (!problem) unreadable = "Problem";
  else if (!present) unreadable = "Present";
  else if (!interfaces) unreadable = "Interface";
  else {
    node.devInst = *devInst;
    node.problem = *problem;
    node.present = *present;
    node.interfaces = std::move(*interfaces);
    return node;
  }
  return std::nullopt;
}

// The node's fields in the order a new record has them; an empty text and a
// node number not given yet are left out, as the file has always had them.
TextRecord DeviceFields(const DeviceNode& node) {
  TextRecord fields;
  auto add = [&](const char* key, std::u16string_view value) { fields.emplace_back(key, Utf16ToUtf8(value)); };
  auto addIf = [&](const char* key, std::u16string_view value) {
    if (!value.empty()) add(key, value);
  };
  add("InstanceId", node.instanceId);
  // Leaving out 0 loses nothing, because Number reads a missing DevInst as 0 again.
  if (node.devInst != 0) fields.emplace_back("DevInst", std::to_string(node.devInst));
  addIf("Parent", node.parentId);
  add("SetupClass", node.setupClass);
  addIf("Description", node.description);
  for (const std::u16string& id : node.hardwareIds) add("HardwareId", id);
  for (const std::u16string& id : node.compatibleIds) add("CompatibleId", id);
  addIf("DriverInf", node.driverInf);
  addIf("DriverDescription", node.driverDescription);
  fields.emplace_back("Problem", std::to_string(node.problem));
  fields.emplace_back("Present", node.present ? "1" : "0");
  // Joined with the single blank at which Interfaces splits the value again, so the class GUID
  // must not contain one.
  for (const DeviceInterfaceEntry& entry : node.interfaces) add("Interface", entry.classGuid + u" " + entry.path);
  addIf("SimulatedPrinter", node.simulatedPrinter);
  return fields;
}

// Two nodes are the same device when their instance ids match in any case, whatever their other
// fields hold; FindNode follows the same rule.
bool SameNode(const DeviceNode& a, const DeviceNode& b) { return EqualsNoCase(a.instanceId, b.instanceId); }

// One of the two files, as read under the lock.
struct DeviceFile {
  fs::path path;
  // The file's exact text, the base for the rewrite and the measure of whether anything changed.
  std::string text;
  // The nodes parsed from text, kept unchanged so that the caller's edited copy can be compared
  // with them.
  std::vector<DeviceNode> read;
};

DeviceFile ReadDeviceFile(const fs::path& path) {
  // A file without text to give counts as empty, so it holds no devices and a first update can
  // start from nothing.
  DeviceFile file{path, ReadStoreFile(path).value_or(std::string()), {}};
  DeviceTreeRead read = ReadDeviceTreeText(file.text);
  if (read.unreadable) RefuseUnreadableStore(path, *read.unreadable);
  file.read = std::move(read.devices);
  return file;
}

// Answers true without writing when the new text equals the old, so an update that changes nothing
// leaves the file alone.
bool WriteBack(const DeviceFile& file, const std::vector<DeviceNode>& now) {
  const std::string after = DeviceTreeTextAfter(file.text, file.read, now);
  return after == file.text || WriteFileAtomically(file.path, after);
}

// Takes no lock: files are replaced as a whole, so a reader gets the old text or the new one. The
// result is a snapshot, and an edit based on it belongs in UpdateDevices, which reads again under
// the lock. Without a state folder the list is empty.
std::vector<DeviceNode> LoadFile(const char* name) {
  const std::optional<fs::path> folder = DevicesStateFolder();
  return folder ? ReadDeviceFile(*folder / name).read : std::vector<DeviceNode>{};
}

}  // namespace

DeviceTreeRead ReadDeviceTreeText(std::string_view text) {
  DeviceTreeRead read;
  // Fills read.devices and keeps what ReadRecords reports as unreadable, leaving it to the caller
  // to refuse the file.
  read.unreadable = ReadRecords(RecordFile(text), kKind, DeviceFrom, read.devices);
  return read;
}

// The nodes in read must be those that text parses to, since the rewrite is worked out from the
// difference between read and now.
std::string DeviceTreeTextAfter(std::string_view text, const std::vector<DeviceNode>& read,
                                const std::vector<DeviceNode>& now) {
  return RecordFile(text).Rewritten(kKind, RecordRewritesBy(read, now, DeviceFields, SameNode));
}

// With no earlier text and no earlier nodes every device is new, so each record is written whole,
// in the order of DeviceFields.
std::string DeviceTreeText(const std::vector<DeviceNode>& devices) { return DeviceTreeTextAfter("", {}, devices); }

std::vector<DeviceNode> LoadDeviceTree() { return LoadFile(kTreeFile); }

std::vector<DeviceNode> LoadAttachedHardware() { return LoadFile(kHardwareFile); }

// The one path by which both files change: lock, read, let the caller edit, write back. False
// without a state folder or the lock, and then change is not called.
bool UpdateDevices(const std::function<void(MachineDevices&)>& change) {
  const std::optional<fs::path> folder = DevicesStateFolder();
  if (!folder) return false;
  // Taken before the files are read and held until after both writes, so no other holder can store
  // a change in between that this one would overwrite.
  StateLock lock(*folder, kDevicesLock);
  if (!lock.Held()) return false;
  const DeviceFile tree = ReadDeviceFile(*folder / kTreeFile);
  const DeviceFile hardware = ReadDeviceFile(*folder / kHardwareFile);
  // Copies for the caller to edit; tree and hardware keep the state as read for WriteBack.
  MachineDevices devices{tree.read, hardware.read};
  change(devices);
  // The tree is written first, and the hardware only if that succeeds, so false can come with the
  // tree already stored.
  return WriteBack(tree, devices.tree) && WriteBack(hardware, devices.attached);
}

bool UpdateDeviceTree(const std::function<void(std::vector<DeviceNode>&)>& change) {
  return UpdateDevices([&](MachineDevices& devices) { change(devices.tree); });
}

// Replaces the stored nodes with the caller's list, including what was stored since that list was
// loaded. An edit that has to build on the current nodes belongs in UpdateDeviceTree.
bool SaveDeviceTree(const std::vector<DeviceNode>& devices) {
  return UpdateDeviceTree([&](std::vector<DeviceNode>& tree) { tree = devices; });
}

bool SaveAttachedHardware(const std::vector<DeviceNode>& hardware) {
  return UpdateDevices([&](MachineDevices& devices) { devices.attached = hardware; });
}
