// The USB build of the render plug-in.
#include "common/build_table.h"
#include "common/product.h"
#include "drv2k/build_table.h"

const SharedBuildTable g_SharedBuild = kUsbSharedBuild;

// Values match the fields of RenderBuildTable by position, so a new field needs its value at the
// same place in both builds' tables. The empty braces mean no stored blank pages, so each width is
// encoded at run time.
const RenderBuildTable g_RenderBuild = {
    kModelName,
    u"USB.log",
    u"%s\\Temp\\TempRedelseFile-%d.bmp",
    u"%s\\Temp\\RedelseFile-%d.jbg",
    u"%s\\Temp\\USBJbig-%d.jbg",
    u"%s\\Temp\\USBbmp-%d.bmp",
    u"%s\\Temp\\blankJbig-%d.jbg",
    u"%s\\Temp\\4710-Color.bmp",
    u"%s\\Temp\\4710-bit.bmp",
    u"%s\\Temp\\4710-bit-rotate90.bmp",
    u"    Output 6230-bit.bmp",
    u"    Rotate 90, output 4710-bit-rotate90.bmp",
    true,
    true,
    u"    Color Print, output: 4710-Color.bmp",
    {false, nullptr, u"OEMUNI:  23333send", {}},
    nullptr,
    nullptr,
    true,
};
