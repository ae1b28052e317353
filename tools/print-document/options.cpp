#include "tools/print-document/options.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "platform/gdi/devmode.h"

int DefaultJobs(unsigned processors) {
  // The one thread that drives the plug-in takes a page in a little less
  // time than rendering one: two or three renderers keep it busy, and a
  // fourth covers pages that are slow to render. Each further renderer
  // would only hold another page (about 100 MB at 600 dpi) in memory.
  constexpr unsigned kMostRenderers = 4;
  return static_cast<int>(std::clamp(processors, 1u, kMostRenderers));
}

const char kPrintDocumentUsage[] =
    "usage: print-document [options] INPUT -o JOB.prn\n"
    "       print-document --identify [--plugin FILE]\n"
    "  INPUT            a PDF file, or a PNM file (P4, P5, P6) placed at the page's top-left\n"
    "  -o JOB.prn       the job stream file to write; - writes it to standard output\n"
    "  --paper NAME     A4 (default), A3, A5, A6, B4, B5, B6, Letter, Legal, Executive, ...\n"
    "  --landscape      landscape orientation\n"
    "  --dpi 600|1200   resolution (default 600)\n"
    "  --copies N       print the document N times, 1 to 999 (default 1)\n"
    "  --duplex none|long|short\n"
    "  --band-rows N    rows (columns when landscape) of each band\n"
    "  --unbanded       render each page whole, halftoned by the host, and send it unbanded\n"
    "  --manual-duplex  manual duplex: a blank even page ends the job when due\n"
    "  --root DIR       the simulated machine's root folder\n"
    "  --printer NAME   take the printer's stored settings\n"
    "  --network        use the network build of the render plug-in\n"
    "  --plugin FILE    the render plug-in to load (default: beside this program)\n"
    "  --jobs N         threads rendering pages ahead, 1 to 1024 (default: the processors, at most 4)\n"
    "  --quiet          no progress on the terminal\n"
    "  --identify       print the plug-in's signature, version and methods\n"
    "  --help           this text\n";

namespace {

std::optional<LONG> Integer(const std::string& text, LONG low, LONG high) {
  LONG value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<SHORT> DuplexOf(const std::string& text) {
  if (text == "none") return DMDUP_SIMPLEX;
  if (text == "long") return DMDUP_VERTICAL;
  if (text == "short") return DMDUP_HORIZONTAL;
  return std::nullopt;
}

// Applies one option that takes a value; false with *error when the value is wrong.
bool TakeValue(PrintOptions& options, const std::string& name, const std::string& value, std::string* error) {
  auto wrong = [&](const std::string& why) {
    *error = "wrong value '" + value + "' for " + name + ": " + why;
    return false;
  };
  const bool path = name == "-o" || name == "--root" || name == "--plugin";
  if (path && value.empty()) return wrong("an empty path names nothing");
  if (name == "-o") {
    options.output = value;
  } else if (name == "--paper") {
    options.paper = FindPaper(value);
    if (!options.paper) return wrong("unknown paper; known: " + PaperNames());
  } else if (name == "--dpi") {
    if (value != "600" && value != "1200") return wrong("600 or 1200");
    options.dpi = static_cast<SHORT>(std::stoi(value));
  } else if (name == "--copies") {
    std::optional<LONG> copies = Integer(value, 1, 999);
    if (!copies) return wrong("a number from 1 to 999");
    options.copies = static_cast<SHORT>(*copies);
  } else if (name == "--duplex") {
    options.duplex = DuplexOf(value);
    if (!options.duplex) return wrong("none, long or short");
  } else if (name == "--band-rows") {
    std::optional<LONG> rows = Integer(value, 1, 1 << 16);
    if (!rows) return wrong("a number from 1 to 65536");
    options.bandRows = *rows;
  } else if (name == "--jobs") {
    std::optional<LONG> jobs = Integer(value, 1, 1024);
    if (!jobs) return wrong("a number from 1 to 1024");
    options.jobs = static_cast<int>(*jobs);
  } else if (name == "--root") {
    options.root = value;
  } else if (name == "--printer") {
    options.printer = value;
  } else if (name == "--plugin") {
    options.plugin = value;
  } else {
    *error = "unknown option " + name;
    return false;
  }
  return true;
}

bool TakesValue(const std::string& arg) {
  for (const char* name : {"-o", "--paper", "--dpi", "--copies", "--duplex", "--band-rows", "--root", "--printer",
                           "--plugin", "--jobs"})
    if (arg == name) return true;
  return false;
}

}  // namespace

std::optional<PrintOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  PrintOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--identify") {
      options.identify = true;
    } else if (arg == "--landscape") {
      options.landscape = true;
    } else if (arg == "--network") {
      options.network = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--unbanded") {
      options.unbanded = true;
    } else if (arg == "--manual-duplex") {
      options.manualDuplex = true;
    } else if (TakesValue(arg)) {
      if (i + 1 == args.size()) {
        *error = arg + " needs a value";
        return std::nullopt;
      }
      if (!TakeValue(options, arg, args[++i], error)) return std::nullopt;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      *error = "unknown option " + arg;
      return std::nullopt;
    } else if (options.input.empty()) {
      options.input = arg;
    } else {
      *error = "more than one input file";
      return std::nullopt;
    }
  }
  if (options.jobs == 0) options.jobs = DefaultJobs(std::thread::hardware_concurrency());
  if (!options.help && !options.identify && (options.input.empty() || options.output.empty())) {
    *error = "an input file and -o JOB.prn are needed";
    return std::nullopt;
  }
  return options;
}
