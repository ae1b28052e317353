// The command line of print-document.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/print-document/paper_option.h"

extern const char kPrintDocumentUsage[];

// Settings left unset keep the printer's stored value (or the default
// without a printer).
struct PrintOptions {
  bool help = false;
  bool identify = false;
  std::filesystem::path input;
  std::filesystem::path output;
  std::optional<PaperChoice> paper;
  std::optional<bool> landscape;
  std::optional<SHORT> dpi;
  std::optional<SHORT> copies;
  std::optional<SHORT> duplex;  // DMDUP_SIMPLEX, DMDUP_VERTICAL or DMDUP_HORIZONTAL
  LONG bandRows = 0;            // 0: the host chooses
  bool unbanded = false;        // the host renders each page whole and sends it
  bool manualDuplex = false;    // the plug-in completes an odd job with a blank page
  std::optional<std::filesystem::path> root;
  std::optional<std::string> printer;
  bool network = false;
  std::optional<std::filesystem::path> plugin;
  int jobs = 0;  // threads rendering pages ahead; 1: each page rendered when printed
  bool quiet = false;
};

// The renderers when --jobs is not given, for a machine of that many
// processors (0 when unknown).
int DefaultJobs(unsigned processors);

// The renderers for --jobs N on a machine of that many processors (0: not
// known): no more than the processors, which are all renderers can keep
// busy. The memory free decides later how many of them start.
int RenderingThreads(int jobs, unsigned processors);

// Nothing, with the reason in *error, for a wrong command line.
std::optional<PrintOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);
