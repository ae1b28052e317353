#include "tools/print-document/identify.h"

#include <iomanip>
#include <string>

#include "common/product.h"
#include "platform/unidrv/sim/plugin_host.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

// The four bytes of a signature as characters, most significant first.
std::string SignatureText(DWORD signature) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>((signature >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? c : '.';
  }
  return text;
}

}  // namespace

int IdentifyPlugin(const std::u16string& pluginFile, std::ostream& out, std::ostream& err) {
  std::string error;
  auto host = RenderPluginHost::Load(pluginFile, CLSID_OEMRENDER, &error);
  if (host == nullptr) {
    err << "print-document: " << error << '\n';
    return 1;
  }
  PluginIdentity identity;
  HRESULT hr = host->Start(&identity);
  if (FAILED(hr)) {
    err << "print-document: the plug-in refused the driver services (0x" << std::hex << std::setw(8)
        << std::setfill('0') << static_cast<DWORD>(hr) << ")\n";
    return 1;
  }

  out << "plug-in: " << Utf16ToUtf8(pluginFile) << '\n';
  out << "signature: 0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << identity.signature
      << std::dec << " '" << SignatureText(identity.signature) << "'\n";
  out << "version: " << identity.version << '\n';
  out << "implemented methods (" << identity.implementedMethods.size() << "):\n";
  for (const std::string& method : identity.implementedMethods) out << "  " << method << '\n';
  return 0;
}
