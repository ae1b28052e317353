/*
 * Simulates plugging, unplugging and enumerating devices, and binds staged drivers to them.
 * Attached hardware and the system's device tree are separate lists: plugging in changes the
 * first, and Reenumerate carries it into the second and tries stored drivers on nodes that lack
 * one. Binding a printer node also installs its print driver, port and printer, using the port
 * name at the end of its instance id. An empty driverInf is what marks a node as still without a
 * driver.
 */
#include "platform/devices/sim/plug_and_play.h"

#include <algorithm>
#include <filesystem>

#include "platform/devices/sim/driver_store.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/other_windows.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kGuidPrinterClass[] = u"{4D36E979-E325-11CE-BFC1-08002BE10318}";
constexpr char16_t kGuidImageClass[] = u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}";
constexpr char16_t kPrinterEnumerator[] = u"USBPRINT\\";
constexpr DWORD kMaxPrinterCopies = 999;

// Changes only the ASCII letters A to Z.
std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

std::u16string ThreeDigits(DWORD n) {
  // The remainder leaves at most three digits, so the padding count cannot go below zero: 7 gives
  // "007", 1000 gives "000".
  std::u16string digits = Utf8ToUtf16(std::to_string(n % 1000));
  return std::u16string(3 - digits.size(), u'0') + digits;
}

// The first staged driver that fits the node, and binds it.
void BindStoredDriver(DeviceNode& node, const std::vector<StagedPackage>& packages) {
  for (const StagedPackage& package : packages) {
    // A package whose INF cannot be read is passed over, and the next one is tried.
    const std::optional<InfFile> inf = ReadInf(StagedInfPath(package.infName));
    if (!inf) continue;
    for (const InfDriver& driver : InfDrivers(*inf)) {
      if (InfDriverFits(driver, DeviceIds(node))) {
        BindDriver(node, package.infName, *inf, driver, package.sourceInf);
        // The search ends at the first fit even when binding fails. The node then keeps its empty
        // driverInf, so the next enumeration tries again.
        return;
      }
    }
  }
}

// The result has no closing slash, and a bare file name gives ".".
std::u16string FolderOf(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? std::u16string_view(u".") : path.substr(0, slash));
}

bool PrinterOnPort(std::u16string_view driver, std::u16string_view port) {
  const auto printers = SpoolerListPrinters();
  return std::any_of(printers.begin(), printers.end(), [&](const SpoolerPrinter& p) {
    return EqualsNoCase(p.driverName, driver) && EqualsNoCase(p.portName, port);
  });
}

// Nodes of attached hardware that the tree lacks come in, then drivers are
// bound; answers whether a device arrived without one. A device that does
// makes the system open its window that asks for one.
bool Reenumerate(MachineDevices& devices) {
  std::vector<DeviceNode>& tree = devices.tree;
  std::vector<std::u16string> arrived;
  for (const DeviceNode& node : devices.attached) {
    auto it = std::find_if(tree.begin(), tree.end(),
                           [&](const DeviceNode& n) { return EqualsNoCase(n.instanceId, node.instanceId); });
    // A known device keeps its tree record, including the driver bound earlier. It counts as
    // arrived only if it was absent until now.
    if (it != tree.end()) {
      if (!it->present) arrived.push_back(node.instanceId);
      it->present = true;
      continue;
    }
    arrived.push_back(node.instanceId);
    tree.push_back(node);
    // The attached copy's number is cleared before NumberNodes goes over the tree.
    tree.back().devInst = 0;
  }
  NumberNodes(tree);
  const std::vector<StagedPackage> packages = StagedPackages();
  for (DeviceNode& node : tree) {
    // Older present nodes without a driver are tried too, so a package staged since the last
    // enumeration reaches them.
    if (node.present && node.driverInf.empty()) BindStoredDriver(node, packages);
  }
  // Only arrivals count here: a device that was already present without a driver does not open the
  // window again.
  return std::any_of(tree.begin(), tree.end(), [&](const DeviceNode& node) {
    return node.driverInf.empty() && std::any_of(arrived.begin(), arrived.end(), [&](const std::u16string& id) {
             return EqualsNoCase(id, node.instanceId);
           });
  });
}

}  // namespace

// Builds four nodes: the composite parent, its printing and scanner interfaces, and the print
// queue below the printing interface. The first two come with drivers already bound; the queue and
// the scanner have none, so Reenumerate looks for theirs.
std::vector<DeviceNode> MakeCompositePrinter(std::u16string_view vid, std::u16string_view pid, std::u16string_view serial,
                                             std::u16string_view printer, std::u16string_view model,
                                             std::u16string_view idSuffix, DWORD port) {
  const std::u16string ids = u"VID_" + ToUpperCase(vid) + u"&PID_" + ToUpperCase(pid);
  const std::u16string usb = u"USB\\" + ids;
  // The children's ids share this part: serial "ABC" gives "7&ABC&0&".
  const std::u16string instance = u"7&" + std::u16string(serial) + u"&0&";
  DeviceNode parent;
  parent.instanceId = usb + u"\\" + std::u16string(serial);
  parent.setupClass = kGuidUsbSetupClass;
  parent.description = u"USB Composite Device";
  parent.hardwareIds = {usb + u"&REV_0001", usb};
  parent.compatibleIds = {u"USB\\DevClass_00&SubClass_00&Prot_00", u"USB\\DevClass_00&SubClass_00", u"USB\\DevClass_00",
                          u"USB\\COMPOSITE"};
  parent.driverInf = u"usb.inf";
  parent.driverDescription = parent.description;

  DeviceNode printing;
  printing.instanceId = usb + u"&MI_00\\" + instance + u"0000";
  printing.parentId = parent.instanceId;
  printing.setupClass = kGuidUsbSetupClass;
  printing.description = u"USB Printing Support";
  printing.hardwareIds = {usb + u"&REV_0001&MI_00", usb + u"&MI_00"};
  printing.compatibleIds = {u"USB\\Class_07&SubClass_01&Prot_02", u"USB\\Class_07&SubClass_01", u"USB\\Class_07"};
  printing.driverInf = u"usbprint.inf";
  printing.driverDescription = printing.description;
  // The device path repeats the instance id in lower case with # in place of the backslashes,
  // followed by the interface GUID.
  printing.interfaces.push_back({kGuidDevInterfaceUsbPrint, u"\\\\?\\usb#" + Lower(ids) + u"&mi_00#" + Lower(instance) +
                                                                u"0000#" + Lower(kGuidDevInterfaceUsbPrint)});
  printing.simulatedPrinter = printer;

  const std::u16string modelId(model);
  DeviceNode queue;
  // The id must end in the port name, such as "USB001", because PortOfPrinterNode reads the port
  // back from there.
  queue.instanceId = kPrinterEnumerator + modelId + u"\\" + instance + u"USB" + ThreeDigits(port);
  queue.parentId = printing.instanceId;
  queue.setupClass = kGuidPrinterClass;
  queue.description = modelId;
  // The suffixed ids are the exact match; the model without the suffix is offered as a compatible
  // id.
  queue.hardwareIds = {kPrinterEnumerator + modelId + std::u16string(idSuffix), modelId + std::u16string(idSuffix)};
  queue.compatibleIds = {kPrinterEnumerator + modelId, u"GENERIC_PRINTER"};
  queue.problem = kProblemFailedInstall;

  DeviceNode scanner;
  scanner.instanceId = usb + u"&MI_01\\" + instance + u"0001";
  scanner.parentId = parent.instanceId;
  scanner.setupClass = kGuidImageClass;
  scanner.description = u"USB Scanner Interface";
  scanner.hardwareIds = {usb + u"&REV_0001&MI_01", usb + u"&MI_01"};
  scanner.compatibleIds = {u"USB\\Class_ff&SubClass_ff&Prot_ff", u"USB\\Class_ff&SubClass_ff", u"USB\\Class_ff"};
  scanner.problem = kProblemFailedInstall;
  return {parent, printing, queue, scanner};
}

// Gives the lowest number that no attached printer node uses: with USB001 and USB003 taken it is
// 2. The search stops at 999, the last number three digits can hold, and returns it even if it is
// in use.
DWORD FreeUsbPortNumber(const std::vector<DeviceNode>& attached) {
  for (DWORD n = 1;; ++n) {
    const std::u16string port = u"USB" + ThreeDigits(n);
    const bool used = std::any_of(attached.begin(), attached.end(),
                                  [&](const DeviceNode& node) { return EqualsNoCase(PortOfPrinterNode(node), port); });
    if (!used || n == 999) return n;
  }
}

BOOL PlugInDevice(const std::vector<DeviceNode>& nodes) {
  return PlugInDevice([&](const std::vector<DeviceNode>&) { return nodes; });
}

// The nodes are made inside the update, from the attached list being changed, so a port number
// chosen from that list and the node that takes it go in together. An empty result changes nothing
// and still counts as success.
BOOL PlugInDevice(const std::function<std::vector<DeviceNode>(const std::vector<DeviceNode>& attached)>& make) {
  bool driverless = false;
  const bool written = UpdateDevices([&](MachineDevices& devices) {
    const std::vector<DeviceNode> nodes = make(devices.attached);
    if (nodes.empty()) return;
    for (const DeviceNode& node : nodes) {
      // Plugging in the same instance id again replaces the attached entry instead of doubling it.
      std::erase_if(devices.attached, [&](const DeviceNode& h) { return EqualsNoCase(h.instanceId, node.instanceId); });
      devices.attached.push_back(node);
    }
    driverless = Reenumerate(devices);
  });
  if (!written) return FailWith(ERROR_WRITE_FAULT);
  // Reached only after a successful write, so the window does not open for a device that was not
  // stored.
  if (driverless) OpenOtherProgramWindow(NewHardwareWindowTitle());
  return TRUE;
}

BOOL UnplugDevice(std::u16string_view instanceId) {
  bool found = false;
  const bool written = UpdateDevices([&](MachineDevices& devices) {
    // Both removals run before their results are combined; joined directly by ||, the second would
    // be skipped whenever the first found something.
    const bool attached = EraseNodeWithDescendants(devices.attached, instanceId);
    const bool listed = EraseNodeWithDescendants(devices.tree, instanceId);
    found = attached || listed;
  });
  if (!written) return FailWith(ERROR_WRITE_FAULT);
  return found ? TRUE : FailWith(ERROR_NO_SUCH_DEVINST);
}

void ReenumerateDevices() {
  bool driverless = false;
  UpdateDevices([&](MachineDevices& devices) { driverless = Reenumerate(devices); });
  if (driverless) OpenOtherProgramWindow(NewHardwareWindowTitle());
}

std::u16string PortOfPrinterNode(const DeviceNode& node) {
  const std::u16string& id = node.instanceId;
  // 9 is the length of "USBPRINT\" and 6 that of "USB001"; a shorter id cannot hold both, and the
  // substr calls below rely on this. Other nodes give an empty string, which BindDriver takes as
  // no printer work to do.
  if (id.size() < 6 + 9 || !EqualsNoCase(std::u16string_view(id).substr(0, 9), kPrinterEnumerator)) return {};
  const std::u16string_view tail = std::u16string_view(id).substr(id.size() - 6);
  const bool digits = std::all_of(tail.begin() + 3, tail.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  return EqualsNoCase(tail.substr(0, 3), u"USB") && digits ? ToUpperCase(tail) : std::u16string();
}

// The node is changed only after all printer steps succeed, so a failure leaves it as it was.
// Spooler steps already done are not undone.
BOOL BindDriver(DeviceNode& node, std::u16string_view infName, const InfFile& inf, const InfDriver& driver,
                std::u16string_view sourceInf) {
  const std::u16string port = PortOfPrinterNode(node);
  if (!port.empty()) {
    if (!InstallModelPrintDriver(inf, driver, sourceInf) || !SpoolerAddPort({port, u"USB", u""})) return FALSE;
    // Binding again must not add a second printer, so an existing one with this driver on this
    // port is kept.
    if (!PrinterOnPort(driver.description, port) && !AddPrinterUnderFreeName(driver.description, driver.description, port)) {
      return FALSE;
    }
  }
  node.driverInf = Lower(std::u16string(infName));
  node.driverDescription = driver.description;
  node.problem = kProblemNone;
  return TRUE;
}

// Copies the driver's files into the spooler's folder, then registers the driver. Registration
// comes last, so a missing or uncopied file leaves no new record, though files copied before it
// remain.
BOOL InstallModelPrintDriver(const InfFile& inf, const InfDriver& driver, std::u16string_view sourceInf) {
  const std::u16string environment = SpoolerEnvironment();
  const std::u16string target =
      u"C:\\Windows\\System32\\spool\\drivers\\" + SpoolerDriverFolderName(environment) + u"\\3";
  const std::optional<fs::path> targetFolder = MapOrCreateWindowsFolder(target);
  if (!targetFolder) return FailWith(ERROR_PATH_NOT_FOUND);
  const std::u16string source = FolderOf(sourceInf);
  SpoolerDriver record{driver.description, environment, {}, {}, {}, {}, {}};
  for (const std::u16string& file : InfCopyFiles(inf, driver.installSection)) {
    // The INF's folder, the file's source folder and the name are joined: "D:\drv", "\x64" and
    // "a.dll" give "D:\drv\x64\a.dll".
    const std::optional<fs::path> from = MapWindowsPath(source + InfSourceFolder(inf, file) + u"\\" + file);
    std::error_code error;
    if (!from || !fs::is_regular_file(*from, error)) return FailWith(ERROR_FILE_NOT_FOUND);
    // An existing file is overwritten, so installing again works. The error_code form reports a
    // failed copy as a value instead of throwing.
    fs::copy_file(*from, *targetFolder / fs::path(file), fs::copy_options::overwrite_existing, error);
    if (error) return FailWith(ERROR_WRITE_FAULT);
    record.dependentFiles.push_back(file);
  }
  // A role the install section does not name becomes an empty string rather than an error.
  auto role = [&](std::u16string_view key) { return InfValue(inf, driver.installSection, key).value_or(u""); };
  record.driverPath = role(u"DriverFile");
  record.configFile = role(u"ConfigFile");
  record.dataFile = role(u"DataFile");
  record.helpFile = role(u"HelpFile");
  return SpoolerInstallDriver(record);
}

// Tries the name itself, then "name (Copy 1)" up to "name (Copy 999)". The spooler's own refusal
// shows that a name is taken, so there is no separate look-up beforehand.
std::optional<std::u16string> AddPrinterUnderFreeName(const std::u16string& name, const std::u16string& driver,
                                                      const std::u16string& port) {
  for (DWORD copy = 0; copy <= kMaxPrinterCopies; ++copy) {
    std::u16string candidate = copy == 0 ? name : name + u" (Copy " + Utf8ToUtf16(std::to_string(copy)) + u")";
    SpoolerPrinter printer{candidate, driver, port, PRINTER_ATTRIBUTE_LOCAL, {}};
    if (SpoolerAddPrinter(printer)) return candidate;
    // Another name helps only against a clash. With any other error the loop ends and leaves that
    // error for the caller.
    if (GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) return std::nullopt;
  }
  SetLastError(ERROR_PRINTER_ALREADY_EXISTS);
  return std::nullopt;
}
