// The network build of the render plug-in.
#include "common/build_table.h"
#include "common/product.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/stored_blank_pages_data.h"

const SharedBuildTable g_SharedBuild = kNetworkSharedBuild;

// A const at namespace scope is local to its file unless declared extern first, so this definition
// relies on the include of drv2k/build_table.h to be visible to the plug-in's other sources. The
// null entry is blankJbigFormat: this build writes no file for the blank page.
const RenderBuildTable g_RenderBuild = {
    kNetworkModelName,
    u"NET.log",
    u"%s\\Temp\\NicTempRedelseFile-%d.bmp",
    u"%s\\Temp\\NicRedelseFile-%d.jbg",
    u"%s\\Temp\\NETJbig-%d.jbg",
    u"%s\\Temp\\NETbmp-%d.bmp",
    nullptr,
    u"%s\\Temp\\4710net-Color.bmp",
    u"%s\\Temp\\4710net-bit.bmp",
    u"%s\\Temp\\4710net-bit-rotate90.bmp",
    u"    Output 4710net-bit.bmp",
    u"    Rotate 90, output 4710net-bit-rotate90.bmp",
    false,
    false,
    u"    Color Print, output: 4710net-Color.bmp",
    {true, u"OEMUNI:  23333send1111", nullptr, kNetworkBlankPages},
    u"OEMUNI:  Totalpages %d.\r\n",
    u"OEMUNI:  <<< pGdiInfo >>> Brightness %d\r\n",
    false,
};
