// The identification of a render plug-in, as the host reads it when it
// starts the plug-in: signature, version and the methods it implements.
#pragma once

#include <ostream>
#include <string>

// Loads the plug-in file (a Windows path) the way the host does, writes its
// identification to out and answers the program's exit code (0, or 1 with
// the reason on err).
int IdentifyPlugin(const std::u16string& pluginFile, std::ostream& out, std::ostream& err);
