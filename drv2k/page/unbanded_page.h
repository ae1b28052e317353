// The send-page hook's work: a page the host rendered whole, without bands,
// taken from the host's one-bit surface and sent.
#pragma once

#include "drv2k/page/unbanded_bitmap.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// The surface's one-bit rows after the fixed-pattern replacement and the
// watermark (a portrait watermark that cannot be read is left out, with its
// error line), with the surface's headers; none for a surface that is not
// a one-bit plain bitmap holding its whole page.
BYTE* Save_Bitmap2(SURFOBJ* pso, PageHeaders& headers);

// TRUE at once for a banded page. Otherwise the page (or each poster tile)
// is processed and sent, and the surface is left white. FALSE, with an
// error line, when the surface holds no one-bit page or a page could not be
// encoded: what the surface holds is never sent as if it were the page.
BOOL SendUnbandedPage(SURFOBJ* pso);
