// print-document: prints a PDF or PNM file through the render plug-in into a
// job stream file.
#include <unistd.h>

#include <iostream>

#include "tools/guarded_main.h"
#include "tools/output_file.h"
#include "tools/print-document/print_document_run.h"

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  RemoveTemporaryOnEarlyEnd();
  return RunGuarded("print-document", [&] {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunPrintDocument(args, std::cout, std::cerr, isatty(STDERR_FILENO) ? &std::cerr : nullptr);
  });
}
