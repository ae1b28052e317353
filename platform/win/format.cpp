/*
 * Formats printf-style text by the Windows rules for argument sizes and for wide and narrow
 * strings. Both kinds of caller go through one formatter that works in UTF-16; narrow callers have
 * their format widened first and the result turned into UTF-8 afterwards. The complete text is
 * built in memory before anything is copied, so the destination size affects only the last step.
 * That step differs by family: the wsprintf functions cut at a fixed limit, the _snwprintf
 * functions may leave out the terminator, and the StringCch functions report truncation through an
 * HRESULT.
 */
#include "platform/win/format.h"

#include "platform/win/sim/format_text.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

enum class Size { Default, Char, Short, Long, LongLong, Pointer };

struct Directive {
  bool left = false;
  bool zero = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  int width = 0;
  // -1 means that no precision was given, which differs from 0: a number 0 prints "0" without a
  // precision and nothing with ".0".
  int precision = -1;
  Size size = Size::Default;
  char16_t conversion = 0;
};

// The va_list travels by pointer so that every helper consumes the same
// arguments in order.
class Formatter {
 public:
  Formatter(bool narrowCaller, va_list* args) : narrowCaller_(narrowCaller), args_(args) {}

  std::u16string Run(std::u16string_view format) {
    for (size_t i = 0; i < format.size(); ++i) {
      // A percent sign that ends the format has no directive after it and is copied as it is.
      if (format[i] != u'%' || i + 1 == format.size()) {
        out_ += format[i];
        continue;
      }
      ++i;
      if (format[i] == u'%') {
        out_ += u'%';
        continue;
      }
      const size_t start = i;
      // Moves i to the conversion letter; the loop's own increment then steps past it.
      const Directive directive = ParseDirective(format, i);
      // An unknown directive is copied verbatim from its percent sign to its letter: in "%5q"
      // start is 1 and i ends at 2, so three units from 0 are taken. If the format ends early,
      // substr clips the length. No value argument is consumed for it.
      if (!Convert(directive)) out_.append(format.substr(start - 1, i - start + 2));
    }
    return std::move(out_);
  }

 private:
  int NextInt() { return va_arg(*args_, int); }

  Directive ParseDirective(std::u16string_view f, size_t& i) {
    Directive s;
    // Flags may come in any order. A leading 0 is taken here, so "%08x" yields the zero flag and a
    // width of 8.
    for (; i < f.size(); ++i) {
      const char16_t c = f[i];
      if (c == u'-') s.left = true;
      else if (c == u'0') s.zero = true;
      else if (c == u'+') s.plus = true;
      else if (c == u' ') s.space = true;
      else if (c == u'#') s.alternate = true;
      else break;
    }
    if (i < f.size() && f[i] == u'*') {
      // Arguments given for stars are read while parsing, width before precision, and so before
      // the value itself, in the order the caller passed them.
      s.width = NextInt();
      // A negative width argument means left alignment: -8 acts like "%-8".
      if (s.width < 0) s.left = true, s.width = -s.width;
      ++i;
    } else {
      s.width = ReadNumber(f, i);
    }
    if (i < f.size() && f[i] == u'.') {
      ++i;
      if (i < f.size() && f[i] == u'*') {
        s.precision = NextInt();
        if (s.precision < 0) s.precision = -1;
        ++i;
      } else {
        // A dot without digits gives precision 0, since ReadNumber returns 0 when it finds none.
        s.precision = ReadNumber(f, i);
      }
    }
    s.size = ReadSize(f, i);
    s.conversion = i < f.size() ? f[i] : 0;
    return s;
  }

  static int ReadNumber(std::u16string_view f, size_t& i) {
    int n = 0;
    // Capping after each digit keeps n at 1048576 or less, so the next step reaches at most
    // 10485769 and cannot overflow an int.
    for (; i < f.size() && f[i] >= u'0' && f[i] <= u'9'; ++i) n = std::min(n * 10 + (f[i] - u'0'), 1 << 20);
    return n;
  }

  static Size ReadSize(std::u16string_view f, size_t& i) {
    // The first match wins, so longer prefixes must stand before their own beginnings: with "I"
    // ahead of "I64", the "64" would be left over and taken for the conversion.
    static constexpr std::pair<std::u16string_view, Size> kPrefixes[] = {
        {u"I64", Size::LongLong}, {u"I32", Size::Default}, {u"ll", Size::LongLong}, {u"hh", Size::Char},
        {u"I", Size::Pointer},    {u"l", Size::Long},      {u"w", Size::Long},      {u"h", Size::Short}};
    for (const auto& [prefix, size] : kPrefixes) {
      if (f.substr(i, prefix.size()) == prefix) {
        i += prefix.size();
        return size;
      }
    }
    return Size::Default;
  }

  bool Convert(const Directive& s) {
    switch (s.conversion) {
      case u'd':
      case u'i':
        return FormatSigned(s), true;
      case u'u':
      case u'x':
      case u'X':
      case u'o':
        return FormatUnsigned(s, ReadUnsigned(s.size)), true;
      case u'p': {
        Directive p = s;
        p.conversion = u'X';
        // Pads with zeros to the full pointer width: with 8-byte pointers, 0x1A2B prints as
        // 0000000000001A2B.
        p.precision = 2 * sizeof(void*);
        return FormatUnsigned(p, reinterpret_cast<uintptr_t>(va_arg(*args_, void*))), true;
      }
      case u'c':
      case u'C':
        return FormatChar(s), true;
      case u's':
      case u'S':
        return FormatString(s), true;
      default:
        return false;
    }
  }

  // Whether a %c/%s argument is narrow: h and l decide, else the letter's
  // case relative to the calling function.
  bool NarrowArgument(const Directive& s) const {
    if (s.size == Size::Short) return true;
    if (s.size == Size::Long) return false;
    // In a wide call "%s" compares true with false and is wide, while "%S" compares false with
    // false and is narrow; a narrow call turns both round.
    const bool lower = s.conversion == u'c' || s.conversion == u's';
    return lower == narrowCaller_;
  }

  uint64_t ReadUnsigned(Size size) {
    switch (size) {
      case Size::Char:
        // Small integers arrive promoted to int, so they are read as int and then cut to size:
        // 0x1FF under "%hhu" prints 255.
        return static_cast<unsigned char>(NextInt());
      case Size::Short:
        return static_cast<uint16_t>(NextInt());
      case Size::LongLong:
      case Size::Pointer:
        return va_arg(*args_, unsigned long long);
      default:
        // Size::Long lands here too: a Windows long has 32 bits, so "%lu" must read an unsigned
        // int whatever the size of the host's long.
        return va_arg(*args_, unsigned int);
    }
  }

  void FormatSigned(const Directive& s) {
    int64_t v;
    switch (s.size) {
      case Size::Char:
        v = static_cast<signed char>(NextInt());
        break;
      case Size::Short:
        v = static_cast<int16_t>(NextInt());
        break;
      case Size::LongLong:
      case Size::Pointer:
        v = va_arg(*args_, long long);
        break;
      default:
        v = NextInt();
    }
    const std::u16string sign = v < 0 ? u"-" : s.plus ? u"+" : s.space ? u" " : u"";
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude
    // 9223372036854775808 does not fit int64_t.
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    PadNumber(s, sign, Digits(magnitude, 10, false, s.precision));
  }

  void FormatUnsigned(const Directive& s, uint64_t v) {
    const bool hex = s.conversion == u'x' || s.conversion == u'X';
    std::u16string digits = Digits(v, hex ? 16 : s.conversion == u'o' ? 8 : 10, s.conversion == u'X', s.precision);
    std::u16string prefix;
    // Zero gets no hex prefix, even with the # flag.
    if (s.alternate && v != 0 && hex) prefix = s.conversion == u'X' ? u"0X" : u"0x";
    // The octal mark is a digit, not a prefix: 8 gives "10" and becomes "010". It is skipped when
    // precision has already put a zero in front.
    if (s.alternate && s.conversion == u'o' && (digits.empty() || digits[0] != u'0')) digits.insert(0, u"0");
    PadNumber(s, prefix, digits);
  }

  static std::u16string Digits(uint64_t v, unsigned base, bool upper, int precision) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string d;
    for (; v != 0; v /= base) d.insert(d.begin(), static_cast<char16_t>(set[v % base]));
    // The loop yields no digits for 0, so the default minimum of 1 makes it "0". Precision 3 turns
    // 5 into "005".
    const size_t minimum = precision < 0 ? 1 : static_cast<size_t>(precision);
    if (d.size() < minimum) d.insert(0, minimum - d.size(), u'0');
    return d;
  }

  void PadNumber(const Directive& s, const std::u16string& prefix, const std::u16string& digits) {
    const size_t length = prefix.size() + digits.size();
    const size_t pad = static_cast<size_t>(s.width) > length ? s.width - length : 0;
    if (s.zero && !s.left && s.precision < 0) {
      // Zeros go between the sign or 0x and the digits: "%06d" with -42 has length 3 and pad 3,
      // giving "-00042".
      out_ += prefix;
      out_.append(pad, u'0');
      out_ += digits;
      return;
    }
    Pad(s, prefix + digits);
  }

  void Pad(const Directive& s, std::u16string_view text) {
    // Text wider than the field is never cut; testing first keeps the unsigned subtraction from
    // wrapping. Width counts UTF-16 units, also for narrow callers.
    const size_t pad = static_cast<size_t>(s.width) > text.size() ? s.width - text.size() : 0;
    if (!s.left) out_.append(pad, s.zero ? u'0' : u' ');
    out_ += text;
    if (s.left) out_.append(pad, u' ');
  }

  void FormatChar(const Directive& s) {
    const int v = NextInt();
    const char narrow = static_cast<char>(v);
    const std::u16string text =
        NarrowArgument(s) ? Utf8ToUtf16(std::string_view(&narrow, 1)) : std::u16string(1, static_cast<char16_t>(v));
    Pad(s, text);
  }

  void FormatString(const Directive& s) {
    std::u16string text;
    if (NarrowArgument(s)) {
      const char* p = va_arg(*args_, const char*);
      // A null pointer prints as "(null)" and is subject to precision and width like other text.
      text = p ? Utf8ToUtf16(p) : u"(null)";
    } else {
      const char16_t* p = va_arg(*args_, const char16_t*);
      text = p ? std::u16string(p) : u"(null)";
    }
    // Precision counts units of the converted text, so "%.3s" with "abcdef" gives "abc". The
    // argument must be terminated even so, because it has been read to its end by now.
    if (s.precision >= 0 && text.size() > static_cast<size_t>(s.precision)) text.resize(s.precision);
    Pad(s, text);
  }

  bool narrowCaller_;
  va_list* args_;
  std::u16string out_;
};

std::u16string Format(bool narrowCaller, std::u16string_view format, va_list args) {
  va_list copy;
  // Where va_list is an array type, a parameter of that type is really a pointer and its address
  // is no va_list*. The local copy has the right type, and the caller's list is not advanced.
  va_copy(copy, args);
  std::u16string text = Formatter(narrowCaller, &copy).Run(format);
  va_end(copy);
  return text;
}

constexpr size_t kWsprintfLimit = 1024;

// Copies text cut to capacity - 1 units plus a terminator (capacity > 0);
// tells whether all of it fitted.
template <class Char>
int CopyWsprintf(std::basic_string_view<Char> text, Char* buffer) {
  CopyTerminated(text, buffer, kWsprintfLimit);
  // The result is the number of characters written without the terminator, so a text of 2000
  // returns 1023.
  return static_cast<int>(std::min(text.size(), kWsprintfLimit - 1));
}

template <class Char>
HRESULT SafeCopy(std::basic_string_view<Char> text, Char* dest, size_t capacity) {
  // With no capacity there is no room even for a terminator, so nothing is written. When the text
  // is merely too long, dest still receives the part that fits, with a terminator.
  if (capacity == 0 || capacity > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  return CopyTerminated(text, dest, capacity) ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

}  // namespace

// Each variadic function hands its arguments on to its va_list form.
#define FORWARD_VARIADIC(last, call) \
  va_list args;                      \
  va_start(args, last);              \
  const auto result = call;          \
  va_end(args);                      \
  return result

std::u16string FormatWideV(LPCWSTR format, va_list args) { return Format(false, WideView(format), args); }

std::string FormatNarrowV(LPCSTR format, va_list args) {
  // The text is UTF-8 before it reaches a buffer, so the limits and lengths of the narrow
  // functions count bytes.
  return Utf16ToUtf8(Format(true, Utf8ToUtf16(NarrowView(format)), args));
}

int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
  // The character type is named because it cannot be deduced from a std::u16string argument. The
  // temporary string lives until the copy has finished.
  return CopyWsprintf<char16_t>(FormatWideV(format, args), buffer);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  FORWARD_VARIADIC(format, wvsprintfW(buffer, format, args));
}

int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
  return CopyWsprintf<char>(FormatNarrowV(format, args), buffer);
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  FORWARD_VARIADIC(format, wvsprintfA(buffer, format, args));
}

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
  const std::u16string text = FormatWideV(format, args);
  std::copy_n(text.begin(), std::min(count, text.size()), buffer);
  // For "hello", a count of 4 stores "hell" and returns -1, 5 stores all of it and returns 5, both
  // without a terminator; only from 6 on is one written.
  if (text.size() > count) return -1;
  if (text.size() < count) buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
  FORWARD_VARIADIC(format, _vsnwprintf(buffer, count, format, args));
}

HRESULT StringCchVPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, va_list args) {
  return SafeCopy<char16_t>(FormatWideV(format, args), dest, cchDest);
}

HRESULT StringCchPrintfW(LPWSTR dest, size_t cchDest, LPCWSTR format, ...) {
  FORWARD_VARIADIC(format, StringCchVPrintfW(dest, cchDest, format, args));
}

HRESULT StringCbPrintfW(LPWSTR dest, size_t cbDest, LPCWSTR format, ...) {
  // The size in bytes is rounded down to whole units: 9 bytes hold 4, and 1 byte holds none, which
  // is refused as an invalid parameter.
  FORWARD_VARIADIC(format, StringCchVPrintfW(dest, cbDest / sizeof(WCHAR), format, args));
}

HRESULT StringCchVPrintfA(LPSTR dest, size_t cchDest, LPCSTR format, va_list args) {
  return SafeCopy<char>(FormatNarrowV(format, args), dest, cchDest);
}

HRESULT StringCchPrintfA(LPSTR dest, size_t cchDest, LPCSTR format, ...) {
  FORWARD_VARIADIC(format, StringCchVPrintfA(dest, cchDest, format, args));
}

HRESULT StringCchCopyW(LPWSTR dest, size_t cchDest, LPCWSTR src) { return SafeCopy(WideView(src), dest, cchDest); }

HRESULT StringCchCatW(LPWSTR dest, size_t cchDest, LPCWSTR src) {
  size_t used = 0;
  // Fails when dest has no terminator within cchDest, and dest is then left unchanged.
  const HRESULT hr = StringCchLengthW(dest, cchDest, &used);
  if (FAILED(hr)) return hr;
  // used is below cchDest here, so at least one unit remains. With "abc" in a buffer of 8, the
  // capacity is 5: four more units and the terminator, which replaces the old one.
  return SafeCopy(WideView(src), dest + used, cchDest - used);
}

HRESULT StringCchLengthW(LPCWSTR psz, size_t cchMax, size_t* pcchLength) {
  size_t n = 0;
  if (psz != nullptr && cchMax <= STRSAFE_MAX_CCH)
    while (n < cchMax && psz[n] != 0) ++n;
  // Reaching cchMax means that no terminator was found, so a cchMax of 0 fails as well; the length
  // is then reported as 0.
  const bool ok = psz != nullptr && cchMax <= STRSAFE_MAX_CCH && n < cchMax;
  if (pcchLength) *pcchLength = ok ? n : 0;
  return ok ? S_OK : STRSAFE_E_INVALID_PARAMETER;
}
