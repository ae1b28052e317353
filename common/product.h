// What other programs may know of the package: the plug-ins' class ids, the
// deliverables' file names and the model names. The installer and the tools
// take them from here and never from a plug-in's own headers.
#pragma once

#include "platform/win/com.h"

// The class ids that the driver's installation data names for the plug-ins;
// both builds of a plug-in answer to the same one.
inline constexpr CLSID CLSID_OEMRENDER = {
    0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
inline constexpr CLSID CLSID_OEMUI = {0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};

// The printers' driver names of the two builds. The USB build's is also the
// name of the data folder that both builds share.
inline constexpr char16_t kModelName[] = u"D4710LW";
inline constexpr char16_t kNetworkModelName[] = u"D4710LW_NET";

inline constexpr char16_t kRenderPluginFile[] = u"D4710LW_DRV.dll";
inline constexpr char16_t kNetworkRenderPluginFile[] = u"D4710LWN_DRV.dll";
inline constexpr char16_t kUiPluginFile[] = u"D4710LW_PUI.dll";
inline constexpr char16_t kNetworkUiPluginFile[] = u"D4710LWN_PUI.dll";
