/*
 * Runs one driver command and prints what happens on the way. RunDriverSetupCommand sets the model
 * profile and the language, then picks a function by the command word and the number of arguments.
 * Install, Uninstall and Scan connect a ProgressPage to a driver object, so its status texts are
 * printed while it works, and pass the operation to Report, which adds the started programs, the
 * bar and the result. Present and Show only query. An exit code of 2 from any branch means a wrong
 * command line and brings out the usage text.
 */
#include "tools/driver-setup/driver_setup_command.h"

#include <functional>
#include <iomanip>
#include <sstream>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/ui/controls.h"
#include "platform/win/errors.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/strings.h"
#include "common/product.h"
#include "setup/install_texts.h"
#include "setup/model_profile.h"
#include "setup/print_driver.h"
#include "setup/printer_address.h"
#include "setup/scan_driver.h"

namespace {

constexpr char kUsage[] =
    "usage: driver-setup <command>\n"
    "  install local            scan driver (when the scanner interface is there), print driver and printer on USB\n"
    "  install net ADDRESS      network print driver and printer on the TCP/IP port of ADDRESS, a dotted\n"
    "                           IPv4 address such as 192.168.1.20 (not 0.0.0.0)\n"
    "  uninstall local|net      remove the local (and every network printer) or the network driver\n"
    "  scan present|install|uninstall\n"
    "  present                  the local and the network printer, the local one on its USB port, the USB port\n"
    "  remove-manager           remove the driver manager unless printers of the model are left\n"
    "  --help                   this text\n"
    "  show                     printers, drivers, ports, driver store and devices of the machine\n"
    "results: 0 done; 61166 (0xEEEE) the device is not attached; 65535 (0xFFFF) this Windows version\n"
    "is not supported; 255 (0xFF) the printer is still missing after the driver tools ran; any other\n"
    "number is the Windows error code of the step that failed (3001: the printer driver is in use)\n";

// A progress-page line that prints every text it is given.
class PrintedLine : public CWnd {
 public:
  // Keeps the reference and the pointer as given, so the stream and the name must outlive the
  // line; the names used here are literals.
  PrintedLine(std::ostream& out, const char* name) : CWnd(nullptr, 0, u"", 0), out_(out), name_(name) {}
  void SetWindowTextW(std::u16string_view text) override {
    // The base class still gets each text, an empty one included; clearing the line just prints
    // nothing.
    CWnd::SetWindowTextW(text);
    if (!text.empty()) out_ << name_ << ": " << Utf16ToUtf8(text) << "\n";
  }

 private:
  std::ostream& out_;
  const char* name_;
};

struct ProgressPage {
  explicit ProgressPage(std::ostream& out)
      : status(out, "status"), detail1(out, "detail"), detail2(out, "detail"), bar(nullptr, 0, u"", 0) {}
  // The driver receives addresses of this page's members, so the page must stay alive and in place
  // while the driver works. The functions below declare the page before the driver, which makes it
  // the last to be destroyed.
  void Wire(CDriver& driver) {
    driver.SetStatusWnd(&status);
    driver.SetDetailWnds(&detail1, &detail2);
    driver.SetProgressCtrl(&bar);
  }
  PrintedLine status, detail1, detail2;
  CProgressCtrl bar;
};

// What a result of the driver objects means: their own codes, else the
// Windows error they passed on.
std::string Meaning(DWORD result) {
  // Codes without a case get a general text; the number itself isn't lost, because Described
  // prints it in front.
  switch (result) {
    case 0:
      return "done";
    case kDeviceNotFound:
      return "the device is not attached";
    case kVersionNotSupported:
      return "this Windows version is not supported";
    case kPrinterStillMissing:
      return "the printer is still missing after the driver tools ran";
    case ERROR_FILE_NOT_FOUND:
      return "Windows error: a file was not found";
    case ERROR_PATH_NOT_FOUND:
      return "Windows error: a folder was not found";
    case ERROR_ACCESS_DENIED:
      return "Windows error: access denied";
    case ERROR_PRINTER_DRIVER_IN_USE:
      return "Windows error: the printer driver is in use";
    default:
      return "Windows error";
  }
}

// "61166 (0xEEEE: the device is not attached)"
std::string Described(DWORD result) {
  std::ostringstream text;
  // The order of insertions matters: std::hex stays in force once set, so the decimal number has
  // to go first. Result 5 gives "5 (0x5: Windows error: access denied)".
  text << result << " (0x" << std::hex << std::uppercase << result << ": " << Meaning(result) << ")";
  return text.str();
}

// A presence test's answer: 1 present, 0 not, else the error of the query.
std::string Presence(DWORD answer) {
  if (answer == 1) return "yes";
  if (answer == 0) return "no";
  return "unknown, " + Described(answer);
}

// Prints the result; the exit code it makes: 0 done, else 1.
int Result(std::ostream& out, DWORD result) {
  out << "result: " << Described(result) << "\n";
  // Any failure becomes 1, even Windows error 2 (file not found), which keeps 2 free to mean a
  // wrong command line.
  return result == 0 ? 0 : 1;
}

// Runs the operation, then prints the programs it started, the bar and the result.
int Report(std::ostream& out, ProgressPage& page, const std::function<DWORD()>& operation) {
  // The list of started programs also holds those of earlier operations. With two entries before
  // and three after, only index 2 is printed; without this count, a local install would list the
  // scan driver's programs again under the print driver.
  const size_t before = StartedProcesses().size();
  const DWORD result = operation();
  const auto& started = StartedProcesses();
  for (size_t i = before; i < started.size(); ++i) {
    const std::u16string& parameters = started[i].parameters;
    // Parameters may bring their own leading space; a separator is added only when they don't, so
    // the line never gets a doubled one from here.
    const bool joined = parameters.empty() || parameters[0] == u' ';
    out << "started: " << Utf16ToUtf8(started[i].file) << (joined ? "" : " ") << Utf16ToUtf8(parameters) << "\n";
  }
  out << "progress: " << page.bar.GetPos() << "\n";
  return Result(out, result);
}

// Answers 2 for a build or argument count it doesn't know. The caller has made sure that args[1]
// exists.
int Install(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ProgressPage page(out);
  if (args[1] == "local" && args.size() == 2) {
    CScanDriver scan;
    page.Wire(scan);
    // The scan driver comes first and only on an answer of exactly 1; 0 or an error code skips it.
    // Its result is printed, but the exit code is that of the print driver.
    if (scan.IsScannerPresent() == 1) Report(out, page, [&] { return scan.InstallScanDriver(kLocalBuild); });
    CPrintDriver print;
    page.Wire(print);
    print.DetectPlatform();
    return Report(out, page, [&] { return print.InstallPrintDriver(kLocalBuild); });
  }
  if (args[1] != "net" || args.size() != 3) return 2;
  // Checked before the port is added, so a refused address leaves the spooler as it was. The 2
  // makes the caller print the usage text after this message.
  if (!IsPrinterAddress(Utf8ToUtf16(args[2]))) {
    err << "driver-setup: not an IPv4 address a printer can have (such as 192.168.1.20): " << args[2] << "\n";
    return 2;
  }
  // The TCP/IP port that the wizard's port step makes.
  const std::u16string address = Utf8ToUtf16(args[2]);
  SpoolerAddPort({address, u"TCP/IP", address});
  CPrintDriver print;
  page.Wire(print);
  // The driver object gets the same text that names the port added above; the two must match for
  // the printer to be put on that port.
  CopyTerminated(std::u16string_view(address), print.PortName, MAX_PATH);
  print.DetectPlatform();
  return Report(out, page, [&] { return print.InstallPrintDriver(kNetworkBuild); });
}

int Uninstall(const std::string& build, std::ostream& out) {
  ProgressPage page(out);
  CPrintDriver print;
  page.Wire(print);
  print.DetectPlatform();
  // An unknown build reaches neither uninstall call and answers 2.
  if (build == "local") return Report(out, page, [&] { return print.UninstallPrintDriver(kLocalBuild); });
  if (build != "net") return 2;
  return Report(out, page, [&] {
    const DWORD result = print.UninstallPrintDriver(kNetworkBuild);
    // The monitor and WLAN tool leftovers are removed only once the driver is gone; after a
    // failure they stay in place. The answer remains that of UninstallPrintDriver, as nothing is
    // taken from these three calls.
    if (result == 0) {
      print.DeleteMonitorShortcuts();
      print.DeleteMonitorFiles();
      print.DeleteWlanToolShortcuts();
    }
    return result;
  });
}

int Scan(const std::string& what, std::ostream& out) {
  ProgressPage page(out);
  CScanDriver scan;
  page.Wire(scan);
  if (what == "present") {
    // The exit code is 1 both for a missing scanner interface and for a query that failed; the
    // printed line tells them apart, "no" against "unknown" with the error.
    const DWORD present = scan.IsScannerPresent();
    out << "scanner interface: " << Presence(present) << "\n";
    return present == 1 ? 0 : 1;
  }
  if (what == "install") return Report(out, page, [&] { return scan.InstallScanDriver(kLocalBuild); });
  if (what == "uninstall") return Report(out, page, [&] { return scan.UninstallScanDriver(kLocalBuild); });
  return 2;
}

// Exits with 0 whatever the answers are, since the printed lines are the result.
int Present(std::ostream& out) {
  CPrintDriver print;
  out << "local printer: " << Presence(print.IsLocalPrinterPresent()) << "\n";
  out << "network printer: " << Presence(print.IsNetPrinterPresent()) << "\n";
  out << "local printer on its USB port: " << Presence(print.IsLocalPrinterOnUsbPort()) << "\n";
  // Here 0 means found, the reverse of the presence tests above, so Presence can't be used.
  // PortName is read only after that answer.
  const DWORD port = print.FindUsbPort();
  out << "USB port: " << (port == 0 ? Utf16ToUtf8(print.PortName) : "none, " + Described(port)) << "\n";
  return 0;
}

int Show(std::ostream& out) {
  for (const SpoolerPrinter& p : SpoolerListPrinters()) {
    out << "printer: " << Utf16ToUtf8(p.name) << " | driver " << Utf16ToUtf8(p.driverName) << " | port "
        << Utf16ToUtf8(p.portName) << "\n";
  }
  for (const std::u16string& driver : SpoolerListDrivers(SpoolerEnvironment())) {
    out << "driver: " << Utf16ToUtf8(driver) << "\n";
  }
  for (const SpoolerPort& port : SpoolerListPorts()) {
    out << "port: " << Utf16ToUtf8(port.name) << " (" << Utf16ToUtf8(port.kind) << ")\n";
  }
  for (const StagedPackage& package : StagedPackages()) {
    out << "driver store: " << Utf16ToUtf8(package.infName) << " from " << Utf16ToUtf8(package.sourceInf) << "\n";
  }
  // A device counts as having no driver when its driverInf is empty, and its description is then
  // left out.
  for (const DeviceNode& node : LoadDeviceTree()) {
    out << "device: " << Utf16ToUtf8(node.instanceId)
        << (node.driverInf.empty() ? std::string(" (no driver)") : " | " + Utf16ToUtf8(node.driverDescription))
        << "\n";
  }
  return 0;
}

}  // namespace

int RunDriverSetupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The profile and the language are global state and are set before any driver object is created,
  // on every call.
  g_Profile = CModelProfile(kModelName);
  LoadInstallLanguage(LANGUAGE_ENGLISH);
  const std::string command = args.empty() ? "" : args[0];
  // Stays 2 when no branch matches, so an unknown word, a missing argument and an extra one all
  // end at the usage text.
  int result = 2;
  // Install takes two or three arguments, depending on the build, and checks the exact count
  // itself; the other commands have a fixed count tested here.
  if (command == "install" && args.size() >= 2) result = Install(args, out, err);
  else if (command == "uninstall" && args.size() == 2) result = Uninstall(args[1], out);
  else if (command == "scan" && args.size() == 2) result = Scan(args[1], out);
  else if (command == "present" && args.size() == 1) result = Present(out);
  else if (command == "remove-manager" && args.size() == 1) result = Result(out, CPrintDriver().RemoveDriverManager());
  else if (command == "show" && args.size() == 1) result = Show(out);
  else if ((command == "--help" || command == "-h") && args.size() == 1) {
    out << kUsage;
    return 0;
  }
  if (result == 2) err << kUsage;
  return result;
}
