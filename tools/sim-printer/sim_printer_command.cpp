#include "tools/sim-printer/sim_printer_command.h"

#include <algorithm>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer.h"
#include "platform/win/strings.h"

namespace {

constexpr char kUsage[] =
    "usage: sim-printer <command> ...\n"
    "  plug <vid> <pid> [serial] [printer]  attach a USB printer answered by the named simulated printer\n"
    "                                       (serial defaults to 0001, printer to the serial)\n"
    "  unplug <vid> <pid> [serial]          detach it (the printer keeps its state)\n"
    "  list                                 list the machine's devices\n"
    "  show <printer>                       print the printer's state\n"
    "  set <printer> Key=Value...           change state keys as show prints them; Network= and\n"
    "                                       Script= add one entry each\n"
    "  clear <printer> networks|script      empty the network list or the script\n"
    "  reset <printer>                      back to the default state\n"
    "script steps: garbled, truncated, oversized, silent, late:<ms>, raw:<text with \\r \\n \\xHH>\n";

std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text); }

std::u16string Arg(const std::vector<std::string>& args, size_t index, const char* fallback) {
  return Wide(index < args.size() ? args[index] : std::string(fallback));
}

int Plug(const std::vector<std::string>& args, std::ostream& out) {
  std::u16string serial = Arg(args, 3, "0001");
  DeviceNode node = MakeUsbPrinterNode(Wide(args[1]), Wide(args[2]), serial);
  node.simulatedPrinter = args.size() > 4 ? Wide(args[4]) : serial;
  if (!AddOrReplaceDevice(node)) return 1;
  out << Utf16ToUtf8(node.instanceId) << " -> printer " << Utf16ToUtf8(node.simulatedPrinter) << "\n";
  return 0;
}

// 3 when no such device is plugged in.
int Unplug(const std::vector<std::string>& args) {
  DeviceNode node = MakeUsbPrinterNode(Wide(args[1]), Wide(args[2]), Arg(args, 3, "0001"));
  const auto& devices = LoadDeviceTree();
  bool plugged = std::any_of(devices.begin(), devices.end(),
                             [&](const DeviceNode& d) { return EqualsNoCase(d.instanceId, node.instanceId); });
  if (!plugged) return 3;
  return RemoveDevice(node.instanceId) ? 0 : 1;
}

int List(std::ostream& out) {
  for (const DeviceNode& node : LoadDeviceTree()) {
    out << Utf16ToUtf8(node.instanceId) << (node.present ? "" : " (not present)");
    if (!node.simulatedPrinter.empty()) out << " printer=" << Utf16ToUtf8(node.simulatedPrinter);
    out << "\n";
  }
  return 0;
}

int Set(const std::vector<std::string>& args, const std::u16string& printer) {
  // Later lines of the text form win, and list keys add entries: appending
  // the given lines to the current text applies them.
  std::string text = SimPrinterText(LoadSimPrinter(printer));
  for (size_t i = 2; i < args.size(); ++i) text += args[i] + "\n";
  return SaveSimPrinter(printer, ParseSimPrinter(text)) ? 0 : 1;
}

int Clear(const std::string& what, const std::u16string& printer) {
  SimPrinterState state = LoadSimPrinter(printer);
  if (what == "networks") state.networks.clear();
  else if (what == "script") state.script.clear();
  else return 2;
  return SaveSimPrinter(printer, state) ? 0 : 1;
}

}  // namespace

int RunSimPrinterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string command = args.empty() ? "" : args[0];
  int result = 2;
  if (command == "plug" && args.size() >= 3) result = Plug(args, out);
  else if (command == "unplug" && args.size() >= 3) result = Unplug(args);
  else if (command == "list" && args.size() == 1) result = List(out);
  else if (command == "show" && args.size() == 2) {
    out << SimPrinterText(LoadSimPrinter(Wide(args[1])));
    result = 0;
  } else if (command == "set" && args.size() >= 3) result = Set(args, Wide(args[1]));
  else if (command == "clear" && args.size() == 3) result = Clear(args[2], Wide(args[1]));
  else if (command == "reset" && args.size() == 2) result = SaveSimPrinter(Wide(args[1]), SimPrinterState{}) ? 0 : 1;
  if (result == 2) err << kUsage;
  else if (result == 3) err << "sim-printer: no such device is plugged in\n";
  else if (result != 0) err << "sim-printer: the machine's state could not be written\n";
  return result;
}
