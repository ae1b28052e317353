// The USB build of the UI plug-in.
#include "common/build_table.h"

const SharedBuildTable g_SharedBuild = kUsbSharedBuild;
