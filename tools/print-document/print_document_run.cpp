#include "tools/print-document/print_document_run.h"

#include <cstdlib>
#include <fstream>

#include "common/product.h"
#include "platform/holders/printer_holder.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/unidrv/sim/gdiinfo.h"
#include "platform/unidrv/sim/plugin_host.h"
#include "platform/unidrv/sim/print_job.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"
#include "tools/print-document/document.h"
#include "tools/print-document/identify.h"
#include "tools/print-document/job_settings.h"

namespace {


// A job on a printer's queue for as long as the document prints; the spooler
// takes it off once printed, whether the print succeeded or not.
class QueuedJob {
 public:
  explicit QueuedJob(const std::optional<SpoolerJob>& job) : id_(job ? SpoolerAddJob(*job) : 0) {}
  ~QueuedJob() {
    if (id_ != 0) SpoolerRemoveJob(id_);
  }
  QueuedJob(const QueuedJob&) = delete;
  QueuedJob& operator=(const QueuedJob&) = delete;
  DWORD id() const { return id_; }

 private:
  DWORD id_;
};

std::u16string PluginPath(const PrintOptions& options) {
  if (options.plugin) return HostPathToWindows(std::filesystem::absolute(*options.plugin));
  return ProgramFolderFile(options.network ? kNetworkRenderPluginFile : kRenderPluginFile);
}

bool PresentOnMachine(const std::u16string& windowsPath) {
  std::optional<std::filesystem::path> path = MapWindowsPath(windowsPath);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

struct Failure {
  std::string message;
};

PrintJobSetup JobSetup(const PrintOptions& options) {
  PrintJobSetup setup;
  setup.printerName = options.printer ? Utf8ToUtf16(*options.printer) : std::u16string(kModelName);
  setup.devmode = DefaultDevmode(setup.printerName);
  if (options.printer) {
    std::optional<SpoolerPrinter> printer = SpoolerFindPrinter(setup.printerName);
    if (!printer) throw Failure{"no printer named '" + *options.printer + "' on the machine"};
    if (!printer->devMode.empty()) {
      std::optional<StoredDevmode> stored = SplitStoredDevmode(printer->devMode);
      if (!stored) throw Failure{"the stored settings of printer '" + *options.printer + "' are damaged"};
      setup.devmode = stored->publicDM;
      setup.storedPrivate = std::move(stored->privateDM);
    }
  }
  ApplyOptions(options, setup.devmode);
  setup.adjustPrivate = [devmode = setup.devmode, manualDuplex = options.manualDuplex](std::span<BYTE> privateDM) {
    ApplyToPrivate(devmode, manualDuplex, privateDM);
  };
  setup.bandSize = options.bandRows;
  setup.unbanded = options.unbanded;
  return setup;
}

void PrintPages(const Document& document, PrintJob& job, LONG dpi, SIZEL printable, std::ostream* progress) {
  int pages = document.PageCount();
  for (int n = 0; n < pages; ++n) {
    if (progress != nullptr && pages > 1) *progress << "\rpage " << n + 1 << " of " << pages << std::flush;
    std::string error;
    std::optional<Raster> raster = document.RenderPage(n, dpi, printable, &error);
    if (!raster) throw Failure{error};
    RasterPage page(std::move(*raster));
    if (!job.PrintPage(page)) throw Failure{"the plug-in failed page " + std::to_string(n + 1)};
  }
  if (progress != nullptr && pages > 1) *progress << '\n';
}

// *outputStarted tells whether the job stream file was created (or an older
// one truncated), so that a failure removes only what this job wrote.
void Print(const PrintOptions& options, std::ostream* progress, bool* outputStarted) {
  std::string error;
  std::unique_ptr<Document> document = OpenDocument(options.input, &error);
  if (document == nullptr) throw Failure{error};

  PrintJobSetup setup = JobSetup(options);
  // The printer's handle for the plug-in's questions to the spooler; closed
  // with the job, and null when the machine has no such printer.
  PrinterHolder printer;
  OpenPrinterW(setup.printerName.data(), printer.put(), nullptr);
  setup.hPrinter = printer.get();

  std::u16string pluginPath = PluginPath(options);
  if (options.network && !options.plugin && !PresentOnMachine(pluginPath))
    throw Failure{"the network build of the render plug-in (D4710LWN_DRV.dll) is not beside print-document"};
  std::unique_ptr<RenderPluginHost> host = RenderPluginHost::Load(pluginPath, CLSID_OEMRENDER, &error);
  if (host == nullptr) throw Failure{error};
  PluginIdentity identity;
  if (FAILED(host->Start(&identity))) throw Failure{"the plug-in refused the driver services"};

  std::ofstream output(options.output, std::ios::binary | std::ios::trunc);
  *outputStarted = true;
  if (!output) throw Failure{"cannot write " + options.output.string()};
  LONG dpi = setup.devmode.dmPrintQuality;
  const SIZEL printable = PrintablePage(setup.devmode, dpi);
  std::u16string documentName = Utf8ToUtf16(options.input.filename().string());
  // The plug-in asks the spooler how many pages the job has (odd and even
  // pages of a duplex job); a printer of the machine gets the job queued
  // under the id the document starts with, until it has printed.
  QueuedJob queued(options.printer ? std::optional<SpoolerJob>(SpoolerJob{0, setup.printerName, documentName,
                                                                          JOB_STATUS_PRINTING,
                                                                          static_cast<DWORD>(document->PageCount())})
                                   : std::nullopt);
  if (options.printer && queued.id() == 0)
    throw Failure{"cannot queue the job for printer '" + *options.printer + "'"};
  {
    std::unique_ptr<PrintJob> job = PrintJob::Enable(
        host->Plugin(), std::move(setup),
        [&output](const BYTE* bytes, DWORD size) { output.write(reinterpret_cast<const char*>(bytes), size); },
        &error);
    if (job == nullptr) throw Failure{error};
    if (!job->StartDoc(documentName, queued.id() != 0 ? queued.id() : 1))
      throw Failure{"the plug-in refused to start the document"};
    PrintPages(*document, *job, dpi, printable, progress);
    if (!job->EndDoc()) throw Failure{"the plug-in refused to end the document"};
  }
  output.close();
  if (!output) throw Failure{"cannot write " + options.output.string()};
}

}  // namespace

int RunPrintDocument(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     std::ostream* progress) {
  std::string error;
  std::optional<PrintOptions> options = ParseOptions(args, &error);
  if (!options) {
    err << "print-document: " << error << " (see --help)\n";
    return 2;
  }
  if (options->help) {
    out << kPrintDocumentUsage;
    return 0;
  }
  if (options->root) setenv("D47_MACHINE_ROOT", std::filesystem::absolute(*options->root).c_str(), 1);
  if (options->identify) return IdentifyPlugin(PluginPath(*options), out, err);
  bool outputStarted = false;
  try {
    Print(*options, progress, &outputStarted);
    return 0;
  } catch (const Failure& failure) {
    // A job that failed leaves no partial job stream behind, and a file it
    // never got to write stays as it was.
    std::error_code ignored;
    if (outputStarted) std::filesystem::remove(options->output, ignored);
    err << "print-document: " << failure.message << '\n';
    return 1;
  }
}
