/*
 * Changes and prints the simulated machine's devices and printers, one command a run.
 * RunSimPrinterCommand picks the command by its name and argument count, so the helpers can index
 * the arguments they need without checking again. Device commands work on the device tree, through
 * PlugInDevice, UnplugDevice and LoadDeviceTree; the others load or update the state kept under a
 * printer's name. Each helper reports an outcome, and the end of RunSimPrinterCommand alone turns
 * it into a message and an exit code.
 */
#include "tools/sim-printer/sim_printer_command.h"

#include <algorithm>
#include <optional>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/devices/sim/sim_printer.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

constexpr char kUsage[] =
    "usage: sim-printer <command> ...\n"
    "  plug <vid> <pid> [serial] [printer] [model]\n"
    "                                       attach the multifunction printer (composite device with the\n"
    "                                       printer interface MI_00, its USBPRINT\\<model> queue on the next\n"
    "                                       free USB port, the scanner interface MI_01), answered by the\n"
    "                                       named simulated printer (serial defaults to 0001, printer to\n"
    "                                       the serial, model to D4710LW3E7D); drivers of the driver store\n"
    "                                       are bound at once\n"
    "  unplug <vid> <pid> [serial]          detach it (the printer keeps its state)\n"
    "  list                                 list the machine's devices, their drivers and problems\n"
    "  show <printer>                       print the printer's state\n"
    "  set <printer> Key=Value...           change state keys as show prints them; Network= and\n"
    "                                       Script= add one entry each\n"
    "  clear <printer> networks|script      empty the network list or the script\n"
    "  reset <printer>                      back to the default state\n"
    "script steps: garbled, truncated, oversized, silent, late:<ms>, raw:<text with \\r \\n \\\\ \\xHH>\n";

// How a command ended; the command line turns it into a message and the exit
// code (the number itself, except where noted).
enum Outcome : int {
  kDone = 0,
  kWriteFailed = 1,
  kUsageError = 2,
  kNotPlugged = 3,
  kAlreadyPlugged = 4,  // exit code 1
  kRefusedSetting = 5,  // exit code 2
  kControlCharacter = 6,  // exit code 2
};

std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text); }

// The fallback stands in only for an argument that is absent; one given as an empty text stays
// empty.
std::u16string Arg(const std::vector<std::string>& args, size_t index, const char* fallback) {
  return Wide(index < args.size() ? args[index] : std::string(fallback));
}

// The model's printer hardware id is the model name followed by four
// hexadecimal digits.
constexpr size_t kModelIdSuffix = 4;

// The composite device's instance id that plug and unplug name.
std::u16string DeviceId(const std::vector<std::string>& args) {
  // Needs the vid and pid in args[1] and args[2]. "plug 12ab 34cd" gives
  // USB\VID_12AB&PID_34CD\0001: the two ids are put in upper case, the serial stays as typed.
  // Unplug builds its id here as well, so a device plugged in with a serial has to be unplugged
  // with the same one.
  return u"USB\\VID_" + ToUpperCase(Wide(args[1])) + u"&PID_" + ToUpperCase(Wide(args[2])) + u"\\" +
         Arg(args, 3, "0001");
}

// An id is one line of the device files: a control character in it would
// start lines, and records, of its own there.
bool HasControlCharacter(const std::vector<std::string>& args) {
  // The command word itself is skipped. The cast keeps the bytes of UTF-8 text out of the test:
  // where char is signed they are negative and would count as below 0x20.
  return std::any_of(args.begin() + 1, args.end(), [](const std::string& arg) {
    return std::any_of(arg.begin(), arg.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  });
}

// Plugging in an attached device again would give it a second queue on
// another port.
int Plug(const std::vector<std::string>& args, std::ostream& out) {
  if (HasControlCharacter(args)) return kControlCharacter;
  const std::u16string id = DeviceId(args);
  const std::u16string serial = Arg(args, 3, "0001");
  // The printer takes the serial's value when it is left out, so devices with different serials
  // get separate printer states by default.
  const std::u16string printer = args.size() > 4 ? Wide(args[4]) : serial;
  const std::u16string model = Arg(args, 5, "D4710LW3E7D");
  // A model of four characters or fewer would leave an empty name once the digits are cut off.
  if (model.size() <= kModelIdSuffix) return kUsageError;
  // The default D4710LW3E7D splits into the name D4710LW and the digits 3E7D, which are passed on
  // separately below.
  const std::u16string name = model.substr(0, model.size() - kModelIdSuffix);
  int outcome = kDone;
  std::vector<DeviceNode> nodes;
  // Both the search for a duplicate and the choice of a free port use the list that PlugInDevice
  // passes in, so they agree on which devices are attached. The callback returns the nodes to add.
  const BOOL plugged = PlugInDevice([&](const std::vector<DeviceNode>& attached) {
    if (std::any_of(attached.begin(), attached.end(),
                    [&](const DeviceNode& node) { return EqualsNoCase(node.instanceId, id); })) {
      // The reason leaves the callback through the captured outcome, since the callback can only
      // return nodes; the empty list adds none.
      outcome = kAlreadyPlugged;
      return std::vector<DeviceNode>{};
    }
    nodes = MakeCompositePrinter(Wide(args[1]), Wide(args[2]), serial, printer, name, model.substr(name.size()),
                                 FreeUsbPortNumber(attached));
    return nodes;
  });
  if (!plugged) return kWriteFailed;
  // After a duplicate, nodes is still empty, so no id is printed and the outcome alone tells what
  // happened.
  for (const DeviceNode& node : nodes) out << Utf16ToUtf8(node.instanceId) << "\n";
  return outcome;
}

int Unplug(const std::vector<std::string>& args) {
  if (UnplugDevice(DeviceId(args))) return kDone;
  // The last error is read straight after the failed call, before another call can replace it. It
  // separates a device that is not there from a tree that could not be written.
  return GetLastError() == ERROR_NO_SUCH_DEVINST ? kNotPlugged : kWriteFailed;
}

int List(std::ostream& out) {
  for (const DeviceNode& node : LoadDeviceTree()) {
    out << Utf16ToUtf8(node.instanceId) << (node.present ? "" : " (not present)");
    if (!node.simulatedPrinter.empty()) out << " printer=" << Utf16ToUtf8(node.simulatedPrinter);
    if (!node.driverInf.empty()) out << " driver=" << Utf16ToUtf8(node.driverInf);
    if (node.problem != kProblemNone) out << " problem=" << node.problem;
    out << "\n";
  }
  return 0;
}

// The first of set's words that it would not apply: not "Key=Value", a key
// that show does not print, or a value that does not read.
std::optional<std::string> FirstRefusedSetting(const std::vector<std::string>& args) {
  // The words are tried in order on a default state that is thrown away, so the test touches no
  // stored printer.
  SimPrinterState scratch;
  for (size_t i = 2; i < args.size(); ++i) {
    if (ApplySimPrinterSetting(scratch, args[i]) != SettingRead::Applied) return args[i];
  }
  return std::nullopt;
}

int Set(const std::vector<std::string>& args, const std::u16string& printer) {
  // Checking all the words first makes set all or nothing: with "set P good=1 bad", the first word
  // is not stored either.
  if (FirstRefusedSetting(args)) return kRefusedSetting;
  return UpdateSimPrinter(printer, [&](SimPrinterState& state) {
           // The settings start at index 2, after the command and the printer's name.
           for (size_t i = 2; i < args.size(); ++i) ApplySimPrinterSetting(state, args[i]);
         })
             ? kDone
             : kWriteFailed;
}

int Clear(const std::string& what, const std::u16string& printer) {
  // Checked before the update, so a mistyped list name writes nothing.
  if (what != "networks" && what != "script") return kUsageError;
  return UpdateSimPrinter(printer, [&](SimPrinterState& state) {
           if (what == "networks") state.networks.clear();
           else state.script.clear();
         })
             ? kDone
             : kWriteFailed;
}

}  // namespace

int RunSimPrinterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string command = args.empty() ? "" : args[0];
  // Starts as the usage error, so an unknown command, or a known one with the wrong number of
  // arguments, matches no branch below and ends with the usage text.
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
  else if ((command == "--help" || command == "-h") && args.size() == 1) {
    // Help that was asked for goes to out with status 0, while the same text after a wrong command
    // line goes to err with status 2.
    out << kUsage;
    return kDone;
  }
  if (result == kUsageError) err << kUsage;
  else if (result == kNotPlugged) err << "sim-printer: no such device is plugged in\n";
  else if (result == kAlreadyPlugged) {
    err << "sim-printer: " << Utf16ToUtf8(DeviceId(args)) << " is already plugged in\n";
    return kWriteFailed;
  } else if (result == kRefusedSetting) {
    // Set reports only that a word was refused, so the check is run again to name it. The same
    // arguments give the same answer, so there is a value to dereference.
    err << "sim-printer: cannot set '" << *FirstRefusedSetting(args) << "' (see show)\n";
    return kUsageError;
  } else if (result == kControlCharacter) {
    err << "sim-printer: an id or a printer name cannot hold a control character (a line break, a tab, ...)\n";
    return kUsageError;
  } else if (result != kDone) err << "sim-printer: the machine's state could not be written\n";
  // The outcomes 0 to 3 are returned as they are; the higher ones have returned 1 or 2 above.
  return result;
}
