/*
 * Turns the command line into options, opens the named printer, loads the UI plug-in and hands
 * over to one of two console loops: the document sheet by default, or the plug-in's device pages
 * with --properties. The steps build on each other: the root folder is set before the printer is
 * opened, the plug-in is started before it is asked for pages, and the console host is in place
 * before a sheet opens. A step that fails writes its reason to err and ends the run, with 2 for a
 * bad command line and 1 for anything later.
 */
#include "tools/printing-preferences/preferences_run.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <istream>
#include <ostream>

#include "common/product.h"
#include "common/oemdev.h"
#include "platform/holders/printer_holder.h"
#include "platform/ui/sim/console.h"
#include "platform/spooler/sim/adding_printers.h"
#include "platform/unidrv/sim/plugin_pages.h"
#include "platform/win/memory.h"
#include "platform/unidrv/sim/document_sheet.h"
#include "platform/unidrv/sim/ui_plugin_host.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"
#include "tools/printing-preferences/sheet_console.h"

namespace {

const char kUsage[] =
    "usage: printing-preferences --printer NAME [--root DIR] [--plugin FILE] [--network] [--properties]\n"
    "                            [--show-hidden]\n"
    "  --printer NAME   the printer whose preferences are shown and stored\n"
    "  --root DIR       the simulated machine's root folder\n"
    "  --plugin FILE    the UI plug-in to load (default: beside this program)\n"
    "  --network        use the network build of the UI plug-in\n"
    "  --properties     the printer's properties (the device sheet) instead of its preferences\n"
    "  --show-hidden    show the controls the pages' templates hide (the watermark group, ...)\n"
    "  --help           this text\n"
    "Commands are read from the input, one a line.\n";

struct Options {
  std::string printer;
  std::optional<std::filesystem::path> root;
  std::optional<std::filesystem::path> plugin;
  bool network = false;
  bool properties = false;
  bool showHidden = false;
  bool help = false;
};

// Reads the arguments in one pass, so a repeated option keeps its last value. --help does not end
// the pass: an unknown argument after it is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the current one and moves i onto it, so the loop does not read it
    // again as an option. With "--printer P --network", i goes from 0 to 1 here and the loop goes
    // on at 2. Whatever follows is taken, even a word that starts with "--".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    std::optional<std::string> given;
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--network") {
      options.network = true;
    } else if (arg == "--properties") {
      options.properties = true;
    } else if (arg == "--show-hidden") {
      options.showHidden = true;
    } else if (arg == "--printer" || arg == "--root" || arg == "--plugin") {
      if (!(given = value())) {
        *error = arg + " needs a value";
        return std::nullopt;
      }
      // An empty printer name passes here and is caught after the loop, where it counts as no name
      // given.
      if (given->empty() && arg != "--printer") {
        *error = "wrong value '' for " + arg + ": an empty path names nothing";
        return std::nullopt;
      }
      if (arg == "--printer") options.printer = *given;
      if (arg == "--root") options.root = *given;
      if (arg == "--plugin") options.plugin = *given;
    } else {
      *error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  if (!options.help && options.printer.empty()) {
    *error = "--printer NAME is needed";
    return std::nullopt;
  }
  return options;
}

// A plug-in named with --plugin wins over --network, which only chooses between the two files in
// the program's folder. A relative path is resolved against the current folder before it becomes a
// Windows path.
std::u16string PluginPath(const Options& options) {
  if (options.plugin) return HostPathToWindows(std::filesystem::absolute(*options.plugin));
  return ProgramFolderFile(options.network ? kNetworkUiPluginFile : kUiPluginFile);
}

// The device sheet holds only the plug-in's pages; its DEVMODE is the
// printer's stored one, which the pages read and nothing stores.
int RunProperties(IPrintOemUI* plugin, std::u16string& printerName, HANDLE printer, const Options& options,
                  ConsoleHost& console, std::istream& in, std::ostream& out, std::ostream& err) {
  DEVMODEW publicDM{};
  publicDM.dmSize = sizeof publicDM;
  std::vector<BYTE> privateDM(OEMDEV_BUILD_SIZE);
  HANDLE heap = HeapCreate(0, 0, 0);
  OEMUIPSPARAM param{sizeof param, nullptr, printer, printerName.data(), nullptr, heap, &publicDM, privateDM.data(),
                     nullptr, 0, nullptr};
  std::string error;
  int status = 0;
  {
    // The inner block ends the pages' life before HeapDestroy below. The plug-in gets this heap
    // through param, so pages that outlived it could be left with memory that is gone.
    std::unique_ptr<PluginPages> pages = PluginPages::Open(
        [plugin](PPROPSHEETUI_INFO info, LPARAM lParam) { return plugin->DevicePropertySheets(info, lParam); },
        &param, &error);
    if (pages == nullptr) {
      err << "printing-preferences: " << error << "\n";
      status = 1;
    } else {
      if (options.showHidden) ShowHiddenControls(*pages);
      RunDevicePagesConsole(*pages, printerName, console, in, out);
    }
  }
  HeapDestroy(heap);
  return status;
}

}  // namespace

int RunPrintingPreferences(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                           std::ostream& err) {
  std::string error;
  std::optional<Options> options = ParseOptions(args, &error);
  if (!options) {
    err << "printing-preferences: " << error << " (see --help)\n";
    return 2;
  }
  if (options->help) {
    out << kUsage << kSheetConsoleHelp;
    return 0;
  }
  // Set before OpenPrinterW, so that the printer is looked up on the chosen machine. An existing
  // value is replaced; without --root it stays in force.
  if (options->root) setenv("D47_MACHINE_ROOT", std::filesystem::absolute(*options->root).c_str(), 1);

  std::u16string printerName = Utf8ToUtf16(options->printer);
  PrinterHolder printer;
  if (!OpenPrinterW(printerName.data(), printer.put(), nullptr)) {
    err << "printing-preferences: no printer named '" << options->printer << "' on the machine; " << kHowToAddAPrinter
        << "\n";
    return 1;
  }
  // Declared after the printer and before the sheet: locals go in reverse order, so the sheet
  // closes while the plug-in is still loaded and the printer handle still open.
  std::unique_ptr<UiPluginHost> host = UiPluginHost::Load(PluginPath(*options), CLSID_OEMUI, &error);
  if (host == nullptr) {
    err << "printing-preferences: " << error << "\n";
    return 1;
  }
  DWORD signature = 0;
  if (FAILED(host->Start(&signature))) {
    err << "printing-preferences: the plug-in refused the driver services\n";
    return 1;
  }
  // The pages' dialogs and message boxes read from the same input.
  ConsoleHost console([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out, false);
  ScopedUiHost scoped(console);
  if (options->properties) return RunProperties(host->Plugin(), printerName, printer.get(), *options, console, in, out,
                                                err);
  std::unique_ptr<DocumentSheet> sheet = DocumentSheet::Open(host->Plugin(), printerName, printer.get(), &error);
  if (sheet == nullptr) {
    err << "printing-preferences: " << error << "\n";
    return 1;
  }
  // A sheet may have no plug-in pages at all, in which case Pages() is null and there is nothing
  // to unhide.
  if (options->showHidden && sheet->Pages()) ShowHiddenControls(*sheet->Pages());
  // Cancel and the end of the input also count as success, so only settings that OK could not
  // store give 1 here.
  return RunSheetConsole(*sheet, printerName, console, in, out) ? 0 : 1;
}
