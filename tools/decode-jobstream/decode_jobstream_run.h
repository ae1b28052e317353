// The decode-jobstream program: lists and checks a job stream's records and
// optionally writes each page's decoded raster as page-001.pbm, page-002.pbm, ...
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args are the command-line arguments after the program name:
// JOB.prn [--pages DIR]. Returns the exit status: 0 when the stream is well
// formed and every page decoded, 1 otherwise, 2 for a wrong command line.
int RunDecodeJobstream(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
