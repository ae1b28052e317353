#include "tools/print-document/print_document_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/product.h"
#include "platform/holders/printer_holder.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/adding_printers.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/unidrv/sim/gdiinfo.h"
#include "platform/unidrv/sim/plugin_host.h"
#include "platform/unidrv/sim/print_job.h"
#include "platform/win/errors.h"
#include "platform/win/folders.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"
#include "tools/print-document/document.h"
#include "tools/print-document/identify.h"
#include "tools/output_file.h"
#include "tools/print-document/job_settings.h"
#include "tools/print-document/memory_room.h"
#include "tools/print-document/render_ahead.h"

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

// *copies is how many times the document is to be printed.
PrintJobSetup JobSetup(const PrintOptions& options, int* copies) {
  PrintJobSetup setup;
  setup.printerName = options.printer ? Utf8ToUtf16(*options.printer) : std::u16string(kModelName);
  setup.devmode = DefaultDevmode(setup.printerName);
  if (options.printer) {
    std::optional<SpoolerPrinter> printer = SpoolerFindPrinter(setup.printerName);
    if (!printer) throw Failure{"no printer named '" + *options.printer + "' on the machine; " + kHowToAddAPrinter};
    if (!printer->devMode.empty()) {
      std::optional<StoredDevmode> stored = SplitStoredDevmode(printer->devMode);
      if (!stored) throw Failure{"the stored settings of printer '" + *options.printer + "' are damaged"};
      setup.devmode = stored->publicDM;
      setup.storedPrivate = std::move(stored->privateDM);
    }
  }
  ApplyOptions(options, setup.devmode);
  *copies = TakeCopies(setup.devmode);
  setup.adjustPrivate = [devmode = setup.devmode, manualDuplex = options.manualDuplex](std::span<BYTE> privateDM) {
    ApplyToPrivate(devmode, manualDuplex, privateDM);
  };
  setup.bandSize = options.bandRows;
  setup.unbanded = options.unbanded;
  return setup;
}

// The folder the plug-in writes its page files in, as a path of this host.
std::string PluginTempFolder() {
  WCHAR windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  const std::optional<std::filesystem::path> temp =
      length > 0 && length < MAX_PATH ? MapWindowsPath(std::u16string(windows) + u"\\Temp") : std::nullopt;
  return temp ? temp->string() : "the Windows directory's Temp folder";
}

// "page n of m, p pages/s" over the previous line, on a terminal.
void ShowProgress(std::ostream& progress, int n, int pages, std::chrono::steady_clock::time_point start) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char rate[32] = "";
  if (n > 1 && seconds > 0) std::snprintf(rate, sizeof rate, ", %.1f pages/s", (n - 1) / seconds);
  progress << "\rpage " << n << " of " << pages << rate << std::flush;
}

// Whether the plug-in's call failed for want of memory, as its last error says.
bool PluginOutOfMemory() {
  const DWORD error = GetLastError();
  return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY;
}

// What printing a page takes beside its rendered pixels, kept free for the
// printing thread when more renderers are started: the plug-in's page
// buffers (the one-bit page, its zoomed copy and its coded bytes, the page
// read back from its file, the encoder's own), a few one-bit pages at most,
// and the stacks of the threads it shares a band's work with.
size_t PrintingMemory(SIZEL printable) {
  constexpr size_t kOneBitPages = 8;
  constexpr size_t kPluginThreads = 32 << 20;
  const size_t rowBytes = (static_cast<size_t>(printable.cx) + 31) / 32 * 4;
  return kOneBitPages * rowBytes * static_cast<size_t>(printable.cy) + kPluginThreads;
}

// A further renderer only where the process's limits and the machine's
// free memory leave room for it.
bool RoomForAnotherRenderer(size_t bytes) { return AddressSpaceFree(bytes) && MachineMemoryFree(bytes); }

void PrintPage(RenderAhead& rendered, SharedWork& drawers, PrintJob& job, int n) {
  std::string error;
  std::optional<Raster> raster = rendered.Next(&error);
  if (!raster) throw Failure{error};
  RasterPage page(std::move(*raster), &drawers);
  SetLastError(ERROR_SUCCESS);
  const bool printed = job.PrintPage(page);
  // Rows that the file could not give were drawn white: not the page it holds.
  if (const std::string unread = page.ReadError(); !unread.empty()) throw Failure{unread};
  if (printed) return;
  if (PluginOutOfMemory()) throw Failure{NoMemoryForPage(n)};
  throw Failure{"the plug-in failed page " + std::to_string(n + 1) + "; it needs to write its page files in " +
                PluginTempFolder() + ", a folder it can write to"};
}

void PrintPages(const Document& document, int copies, int jobs, PrintJob& job, LONG dpi, SIZEL printable,
                std::ostream* progress) {
  const int pages = document.PageCount() * copies;
  const auto start = std::chrono::steady_clock::now();
  RenderAhead rendered(document, jobs, pages, dpi, printable, {PrintingMemory(printable), RoomForAnotherRenderer});
  // Pages that cannot lend their rows are copied into each band by these.
  SharedWork drawers("band drawer");
  for (int n = 0; n < pages; ++n) {
    if (progress != nullptr && pages > 1) ShowProgress(*progress, n + 1, pages, start);
    try {
      PrintPage(rendered, drawers, job, n);
    } catch (const std::bad_alloc&) {
      throw Failure{NoMemoryForPage(n)};
    }
  }
  if (progress != nullptr && pages > 1) *progress << '\n';
}

void Print(const PrintOptions& options, std::ostream* progress) {
  std::string error;
  const std::shared_ptr<const InputFile> input = InputFile::Open(options.input, &error);
  std::unique_ptr<Document> document = input == nullptr ? nullptr : OpenDocument(input, &error);
  if (document == nullptr) throw Failure{error};

  int copies = 1;
  PrintJobSetup setup = JobSetup(options, &copies);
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

  std::optional<OutputFile> output = OutputFile::Open(options.output, options.input, &error);
  if (!output) throw Failure{error};
  LONG dpi = setup.devmode.dmPrintQuality;
  const SIZEL printable = PrintablePage(setup.devmode, dpi);
  std::u16string documentName = Utf8ToUtf16(options.input.filename().string());
  // The plug-in asks the spooler how many pages the job has (odd and even
  // pages of a duplex job); a printer of the machine gets the job queued
  // under the id the document starts with, until it has printed.
  QueuedJob queued(options.printer ? std::optional<SpoolerJob>(SpoolerJob{0, setup.printerName, documentName,
                                                                          JOB_STATUS_PRINTING,
                                                                          static_cast<DWORD>(document->PageCount() * copies)})
                                   : std::nullopt);
  if (options.printer && queued.id() == 0)
    throw Failure{"cannot queue the job for printer '" + *options.printer + "'"};
  {
    std::unique_ptr<PrintJob> job = PrintJob::Enable(
        host->Plugin(), std::move(setup),
        [&output](const BYTE* bytes, DWORD size) { output->Write(bytes, size); },
        &error);
    if (job == nullptr) throw Failure{error};
    if (!job->StartDoc(documentName, queued.id() != 0 ? queued.id() : 1))
      throw Failure{"the plug-in refused to start the document"};
    try {
      PrintPages(*document, copies, options.jobs, *job, dpi, printable, progress);
    } catch (const Failure&) {
      // A page of a file cut short meanwhile fails for that reason.
      if (input->Changed()) throw Failure{input->ChangedError()};
      throw;
    }
    // The plug-in's one step at the end of a document that can fail is the
    // blank page that completes an odd manual-duplex job.
    SetLastError(ERROR_SUCCESS);
    if (!job->EndDoc())
      throw Failure{PluginOutOfMemory()
                        ? "the manual-duplex blank page at the end of the document cannot be rendered: not enough "
                          "memory"
                        : "the plug-in failed the manual-duplex blank page at the end of the document; it needs to "
                          "write its page files in " + PluginTempFolder() + ", a folder it can write to"};
  }
  // What printed is the file as it was opened only while it stayed so.
  if (input->Changed()) throw Failure{input->ChangedError()};
  if (!output->Commit(&error)) throw Failure{error};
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
  if (options->root) {
    std::error_code ec;
    std::filesystem::file_status root = std::filesystem::status(*options->root, ec);
    if (std::filesystem::exists(root) && !std::filesystem::is_directory(root)) {
      err << "print-document: the machine root " << options->root->string() << " is not a folder\n";
      return 1;
    }
    if (!std::filesystem::exists(root))
      err << "print-document: the machine root " << options->root->string()
          << " does not exist; a fresh machine is made there\n";
    setenv("D47_MACHINE_ROOT", std::filesystem::absolute(*options->root).c_str(), 1);
  }
  if (options->identify) return IdentifyPlugin(PluginPath(*options), out, err);
  try {
    Print(*options, options->quiet ? nullptr : progress);
    return 0;
  } catch (const Failure& failure) {
    err << "print-document: " << failure.message << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << "print-document: not enough memory\n";
    return 1;
  }
}
