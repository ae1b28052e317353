#include "tools/decode-jobstream/decode_jobstream_run.h"

#include <iostream>

int main(int argc, char** argv) {
  return RunDecodeJobstream(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
