// The plug-in's page files in the Temp folder of the Windows directory.
#pragma once

#include <string>

// A Temp-folder file name made from one of the build's formats ("%s" the
// Windows directory, "%d" the number); empty when the Windows directory is
// not known.
std::u16string TempFilePath(const char16_t* format, int number = 0);
