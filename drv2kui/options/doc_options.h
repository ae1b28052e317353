// The plug-in's part of the document option tree (printing preferences):
// its two items, image processing and the 180-degree rotation, and the
// callback through which the tree's choices reach the private DEVMODE part
// and the job section of the settings file.
#pragma once

#include "platform/unidrv/oemui.h"

// The plug-in's own DMPubIDs, and the one Unidrv's "advanced" switch
// counts as.
constexpr BYTE DMPUB_IMAGE_PROCESSING = 102;
constexpr BYTE DMPUB_ROTATE180 = 109;
constexpr BYTE DMPUB_ADVANCED = 110;
constexpr DWORD OEM_OPT_ITEM_COUNT = 2;

// Positions in Unidrv's item array of its first and second item without a
// DMPubID, worked out each time the items are filled; 5 and 8 without them.
extern DWORD opt_advanced;
extern DWORD opt_dither;

HRESULT hrOEMPropertyPage(DWORD dwMode, POEMCUIPPARAM pOEMUIParam);
// The count call (no item array yet), then the fill of the two items.
HRESULT hrDocumentPropertyPage(POEMCUIPPARAM pOEMUIParam);
LONG DocUICB2(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pOEMUIParam);
// Stores one item's selection; position is the item's place in the tree.
BOOL ApplyOptItem(POPTITEM item, DWORD position, POEMCUIPPARAM pOEMUIParam);
// The two items show the private part's image processing and rotation.
void RefreshOEMOptItems(POEMCUIPPARAM pOEMUIParam);
