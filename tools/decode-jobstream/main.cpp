/*
 * Runs RunDecodeJobstream on the arguments inside RunGuarded, once the two process-wide setup
 * calls have been made.
 */
#include "tools/decode-jobstream/decode_jobstream_run.h"
#include "tools/guarded_main.h"
#include "tools/output_file.h"

#include <iostream>

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  RemoveTemporaryOnEarlyEnd();
  return RunGuarded("decode-jobstream", [&] {
    return RunDecodeJobstream(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  });
}
