// The network build of the UI plug-in.
#include "common/build_table.h"
#include "drv2kui/build_table.h"

const SharedBuildTable g_SharedBuild = kNetworkUiSharedBuild;

// The port a printer without a readable port is taken to print to: an
// address of the documentation range, never a real printer.
const UiBuildTable g_UiBuild = {
    u"192.0.2.1",
    "  CONTROL 1183 GROUPBOX \"Unit\" AT 125 90 136 30\n"
    "  CONTROL 1184 RADIO \"mm\" GROUP AT 132 105 60 10\n"
    "  CONTROL 1185 RADIO \"Inch\" AT 203 105 52 10\n",
    "  CAPTION \"textAbout\"\n"
    "  CONTROL 1222 STATIC \"D4710LW NET\" AT 60 15 150 8\n"
    "  CONTROL 1224 STATIC \"Version 0.0.0.3\" AT 61 30 150 8\n"
    "  CONTROL 1225 STATIC \"\" AT 60 65 150 8\n",
    WaterMarkBuild::Network,
};
