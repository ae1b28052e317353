/*
 * Converts text between UTF-8 and UTF-16 and builds the platform's string calls on top of that.
 * Both conversion directions work one code point at a time, with a flag that chooses between
 * replacing malformed input and keeping its bytes as lone surrogates. The Windows-style calls
 * check their arguments, convert into a temporary string and copy the result out under one shared
 * size rule. Comparisons fold single UTF-16 units, so they use no locale and never change a text's
 * length.
 */
#include "platform/win/strings.h"

#include "platform/win/errors.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed input yields
// nothing and consumes one byte so that decoding always moves on.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  // The smallest code point that needs this many bytes. It rejects overlong forms: C0 80 decodes
  // to 0, which is below 0x80.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // i is already past the lead byte, so this asks whether all continuation bytes are there. On
  // this and later failures i stays just after the lead, and the following bytes are decoded
  // afresh: a cut-off E2 82 gives two failures, not one.
  if (i + extra > text.size()) return std::nullopt;
  for (int k = 0; k < extra; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  // Surrogate values are refused too, so a lone surrogate in the UTF-16 output can only stand for
  // a kept byte.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += extra;
  return cp;
}

// Expects cp to be at most 0x10FFFF and no surrogate, since it checks neither; Utf16ToUtf8With
// replaces lone surrogates before calling.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool IsKnownCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_UTF8; }

// Shared tail of both conversions: size query, or copy with the platform's
// insufficient-buffer rule.
template <class Char>
int CopyConverted(const std::basic_string<Char>& converted, Char* dst, int dstSize) {
  const int needed = static_cast<int>(converted.size());
  // A size query comes before the buffer check and never touches dst, which may be null here.
  if (dstSize == 0) return needed;
  // Nothing is copied when the result does not fit, so the caller's buffer is left as it was.
  if (needed > dstSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(converted.begin(), converted.end(), dst);
  return needed;
}

template <class Char>
bool ValidConversionArgs(UINT codePage, const void* src, int srcCount, const Char* dst, int dstSize) {
  // -1 is the one negative count accepted, and a count of 0 is an error rather than an empty text.
  // A null dst passes only with size 0, the size query.
  if (!IsKnownCodePage(codePage) || src == nullptr || srcCount == 0 || srcCount < -1 || dstSize < 0 ||
      (dst == nullptr && dstSize != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

namespace {

// The lone surrogates that stand for the bytes 0x80-0xFF that are not part of
// any UTF-8 character (bytes below 0x80 always are).
constexpr char16_t kKeptByteBase = 0xDC00;
constexpr char16_t kFirstKeptByte = 0xDC80;
constexpr char16_t kLastKeptByte = 0xDCFF;

std::u16string Utf8ToUtf16With(std::string_view text, bool keepBytes) {
  std::u16string out;
  // Enough for the whole result: no UTF-8 sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const std::optional<char32_t> decoded = DecodeUtf8(text, i);
    if (!decoded) {
      // DecodeUtf8 consumed one byte, the one at start. When kept, 0xE9 becomes 0xDC00 + 0xE9 =
      // U+DCE9.
      out += keepBytes ? static_cast<char16_t>(kKeptByteBase + static_cast<unsigned char>(text[start]))
                       : static_cast<char16_t>(kReplacement);
      continue;
    }
    const char32_t cp = *decoded;
    if (cp >= 0x10000) {
      // Code points above U+FFFF take two units: for U+1F600 the offset 0xF600 splits into 0x3D
      // and 0x200, giving D83D DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8With(std::u16string_view text, bool keepBytes) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Real pairs must be tested before kept bytes, because a low half may lie in the kept range:
    // D83D DC80 is U+1F480, not a stray byte 0x80.
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (keepBytes && c >= kFirstKeptByte && c <= kLastKeptByte) {
      out += static_cast<char>(c - kKeptByteBase);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) { return Utf8ToUtf16With(text, false); }

std::string Utf16ToUtf8(std::u16string_view text) { return Utf16ToUtf8With(text, false); }

std::u16string Utf8ToUtf16KeepingBytes(std::string_view text) { return Utf8ToUtf16With(text, true); }

std::string Utf16ToUtf8KeepingBytes(std::u16string_view text) { return Utf16ToUtf8With(text, true); }

std::u16string_view WideView(LPCWSTR s) { return s ? std::u16string_view(s) : std::u16string_view(); }

std::string_view NarrowView(LPCSTR s) { return s ? std::string_view(s) : std::string_view(); }

// Maps one unit to one unit, so characters whose upper case needs several letters stay as they
// are.
char16_t FoldCase(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  // 0xF7 is the division sign, which sits among the Latin-1 small letters but has no upper case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  // The capital of this letter lies outside Latin-1, so the 0x20 offset does not apply.
  if (c == 0xFF) return 0x178;
  // In these ranges capitals and small letters alternate, but which parity is small changes from
  // range to range: 0x101 folds to 0x100, while 0x13A folds to 0x139.
  const bool odd = (c & 1) != 0;
  if ((c >= 0x100 && c <= 0x137 && odd) || (c >= 0x139 && c <= 0x148 && !odd) ||
      (c >= 0x14A && c <= 0x177 && odd) || (c >= 0x179 && c <= 0x17E && !odd))
    return static_cast<char16_t>(c - 1);
  // Final sigma shares its capital with the ordinary sigma; subtracting 0x20 would give 0x3A2,
  // which is no letter.
  if (c == 0x3C2) return 0x3A3;
  if ((c >= 0x3B1 && c <= 0x3C9) || (c >= 0x430 && c <= 0x44F)) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

// Orders by the folded unit values, and a text that is a prefix of the other comes first. Because
// folding goes to upper case, '_' (0x5F) sorts after every ASCII letter.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = FoldCase(a[i]);
    const char16_t y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return EqualsNoCase(Utf8ToUtf16(a), Utf8ToUtf16(b)); }

std::u16string ToUpperCase(std::u16string_view s) {
  std::u16string out(s);
  std::transform(out.begin(), out.end(), out.begin(), FoldCase);
  return out;
}

int lstrlenW(LPCWSTR s) { return static_cast<int>(WideView(s).size()); }

int lstrlenA(LPCSTR s) { return static_cast<int>(NarrowView(s).size()); }

// The caller must provide room for the text and its terminator, as no size is passed. A null src
// leaves dst an empty string.
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
  const std::u16string_view text = WideView(src);
  std::copy(text.begin(), text.end(), dst);
  dst[text.size()] = 0;
  return dst;
}

LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int n) {
  // CopyTerminated computes capacity - 1, so n must be positive here. With n = 5, "Office" becomes
  // "Offi" and a terminator.
  if (n > 0) CopyTerminated(WideView(src), dst, static_cast<size_t>(n));
  return dst;
}

LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) {
  lstrcpyW(dst + lstrlenW(dst), src);
  return dst;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  // Compares raw unit values, with no folding or locale, and reduces the result to -1, 0 or 1.
  const int r = WideView(a).compare(WideView(b));
  return (r > 0) - (r < 0);
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return CompareNoCase(WideView(a), WideView(b)); }

int lstrcmpiA(LPCSTR a, LPCSTR b) { return CompareNoCase(Utf8ToUtf16(NarrowView(a)), Utf8ToUtf16(NarrowView(b))); }

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcBytes, LPWSTR dst, int dstUnits) {
  if (!ValidConversionArgs(codePage, src, srcBytes, dst, dstUnits)) return 0;
  // With a count of -1 the terminator is converted and counted too: "é" is three bytes with its
  // null and returns 2. With an explicit count the output is terminated only if the source range
  // includes a null.
  const size_t length = srcBytes < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcBytes);
  return CopyConverted(Utf8ToUtf16(std::string_view(src, length)), dst, dstUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcUnits, LPSTR dst, int dstBytes, LPCSTR,
                        LPBOOL usedDefaultChar) {
  if (!ValidConversionArgs(codePage, src, srcUnits, dst, dstBytes)) return 0;
  // UTF-8 represents every character, so the default character is never used.
  if (usedDefaultChar) *usedDefaultChar = FALSE;
  const size_t length = srcUnits < 0 ? std::u16string_view(src).size() + 1 : static_cast<size_t>(srcUnits);
  return CopyConverted(Utf16ToUtf8(std::u16string_view(src, length)), dst, dstBytes);
}
