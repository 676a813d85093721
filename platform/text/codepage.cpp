/*
 * Converts between UTF-16 text and bytes. toUnicode and fromUnicode pick a route by code page: the
 * UTF-8, UTF-16 and UTF-32 coders here, then iconv when iconvName names a converter the system can
 * open (that answer is cached per code page), and otherwise Windows-1252. The UTF-8 coders move
 * ASCII runs in blocks, with SSE2 when compiled in and 64-bit words otherwise, and handle other
 * input one sequence at a time. No path reports an error: the UTF-8 and UTF-32 coders and iconv
 * put U+FFFD or '?' where input is bad.
 */
#include "platform/text/codepage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text/windows1252.h"

namespace pavo::text {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

inline bool isCont(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// Converts in one pass, writing units into a stack buffer that is appended to out when it nears
// full and at the end; what out held before is kept.
void decodeUtf8Append(std::string_view bytes, std::u16string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // Never more units than bytes. The units go through a small buffer, so
  // the text is written once, not filled first and then overwritten.
  out.reserve(out.size() + n);
  constexpr size_t kBuffer = 4096;
  char16_t buffer[kBuffer];
  // A flush happens once d passes last, so the 16 units of an ASCII block, or the two of a
  // surrogate pair, fit without a further check.
  char16_t* const last = buffer + kBuffer - 16;  // room for one step of 16 units
  char16_t* d = buffer;
  size_t i = 0;
  while (i < n) {
    if (d > last) {
      out.append(buffer, static_cast<size_t>(d - buffer));
      d = buffer;
    }
    // Runs of ASCII, sixteen or eight bytes at a time.
#if defined(__SSE2__)
    if (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      // A zero mask means no byte has its top bit set, so all 16 are ASCII; interleaving with zero
      // bytes widens them to 16-bit units, the low half to d and the high half to d + 8.
      if (_mm_movemask_epi8(v) == 0) {
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, zero));
        d += 16;
        i += 16;
        continue;
      }
    }
#else
    if (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (!(w & 0x8080808080808080ull)) {
        for (int k = 0; k < 8; ++k) d[k] = p[i + k];
        d += 8;
        i += 8;
        continue;
      }
    }
#endif
    unsigned char b = p[i];
    if (b < 0x80) {
      *d++ = b;
      ++i;
      continue;
    }
    int need;
    unsigned lo = 0x80, hi = 0xBF;
    uint32_t cp;
    // C0 and C1 would only start overlong forms, and F5..FF and bare continuation bytes start
    // nothing, so those fall to the single U+FFFD below.
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
      // The second byte's range is narrowed where needed: after E0 it must be A0..BF and after F0
      // 90..BF to forbid overlong forms, after ED 80..9F to exclude surrogates, after F4 80..8F to
      // stop at U+10FFFF.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      *d++ = kReplacement;
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      unsigned char c = p[j];
      // Only the first continuation byte has the narrowed range; later ones need just the 10xxxxxx
      // form.
      if (k == 0 ? (c < lo || c > hi) : !isCont(c)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // E2 82 41: E2 and 82 are accepted, 41 fails, so one U+FFFD is written and decoding restarts
    // at 41, giving 'A'; a sequence cut off by the end of input gives a single U+FFFD.
    if (!ok) {
      *d++ = kReplacement;
      i = j;  // the bytes of the valid prefix are consumed, the bad one is not
      continue;
    }
    i = j;
    // Above the BMP the code point is split into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
    // whose top ten bits 0x3D and low ten bits 0x200 give D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *d++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *d++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *d++ = static_cast<char16_t>(cp);
    }
  }
  out.append(buffer, static_cast<size_t>(d - buffer));
}

std::u16string decodeUtf8(std::string_view bytes) {
  std::u16string out;
  decodeUtf8Append(bytes, out);
  return out;
}

std::string encodeUtf8(std::u16string_view text, bool* lost) {
  std::string out;
  encodeUtf8(text, out, lost);
  return out;
}

namespace {

#if defined(__SSE2__)
// True when all eight units at s are ASCII.
inline bool ascii8(const char16_t* s, __m128i& v) {
  // A unit masked with 0xFF80 is zero only for ASCII; the 16-bit compare sets both bytes of a
  // lane, so 0xFFFF means all eight lanes matched. v keeps the loaded units for the caller.
  v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// Units to bytes where every unit is known to be ASCII.
inline void narrowAscii(char* d, const char16_t* s, size_t n) {
  // The saturating pack of two 8-unit loads gives 16 bytes; as each unit is below 0x80, nothing
  // saturates.
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(a, b));
  }
#endif
  for (; i < n; ++i) d[i] = static_cast<char>(s[i]);
}

}  // namespace

// Writes without checking room, relying on the caller's kUtf8BytesPerUnit bytes a unit; that bound
// covers every case, as a surrogate pair spends two units on four bytes and a lone surrogate one
// byte on '?'.
char* encodeUtf8To(char* d, const char16_t* s, size_t n, bool& lost) {
  auto isLow = [](uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII, eight units (SSE2) or four at a time.
#if defined(__SSE2__)
    __m128i v;
    while (i + 8 <= n && ascii8(s + i, v)) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
      d += 8;
      i += 8;
    }
#else
    while (i + 4 <= n) {
      uint64_t w;
      std::memcpy(&w, s + i, 8);
      if (w & 0xFF80FF80FF80FF80ull) break;
      d[0] = static_cast<char>(s[i]);
      d[1] = static_cast<char>(s[i + 1]);
      d[2] = static_cast<char>(s[i + 2]);
      d[3] = static_cast<char>(s[i + 3]);
      d += 4;
      i += 4;
    }
#endif
    if (i >= n) break;
    uint32_t c = s[i++];
    if (c < 0x80) {
      *d++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *d++ = static_cast<char>(0xC0 | (c >> 6));
      *d++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // Only a high surrogate followed by a low one combines; a low one first, or a high one at
      // the end or before a non-low unit, becomes '?'.
      if (c <= 0xDBFF && i < n && isLow(s[i])) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, written as F0 9F 98 80.
        uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (s[i] - 0xDC00);
        ++i;
        *d++ = static_cast<char>(0xF0 | (cp >> 18));
        *d++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *d++ = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        lost = true;
        *d++ = '?';
      }
    } else {
      *d++ = static_cast<char>(0xE0 | (c >> 12));
      *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *d++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return d;
}

// Two passes: the first counts bytes, the second fills a string resized to exactly that. The count
// must match what encodeUtf8To writes unit by unit, as it writes without checking room: a pair 4
// bytes, a lone surrogate 1, others 1, 2 or 3.
void encodeUtf8(std::u16string_view text, std::string& out, bool* lost) {
  const char16_t* s = text.data();
  const size_t n = text.size();
  auto isLow = [](uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  // The exact size first, so the output is allocated once and never grown.
  size_t bytes = 0;
  // Stays true only when every unit is below 0x80; then narrowAscii fills the output.
  bool ascii = true;
  for (size_t i = 0; i < n; ++i) {
#if defined(__SSE2__)
    __m128i v;
    while (i + 8 <= n && ascii8(s + i, v)) {
      bytes += 8;
      i += 8;
    }
#else
    while (i + 8 <= n) {
      uint64_t w[2];
      std::memcpy(w, s + i, 16);
      if ((w[0] | w[1]) & 0xFF80FF80FF80FF80ull) break;
      bytes += 8;
      i += 8;
    }
#endif
    if (i >= n) break;
    uint32_t c = s[i];
    if (c < 0x80) {
      ++bytes;
      continue;
    }
    ascii = false;
    if (c < 0x800) {
      bytes += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < n && isLow(s[i + 1])) {
        bytes += 4;
        // Together with the loop's increment, skips both units of the pair.
        ++i;
      } else {
        ++bytes;
      }
    } else {
      bytes += 3;
    }
  }
  out.clear();
  out.resize(bytes);
  bool any = false;
  if (ascii)
    narrowAscii(out.data(), s, n);
  else
    encodeUtf8To(out.data(), s, n, any);
  if (lost) *lost = any;
}

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
  // bytes.size() / 2 drops an odd last byte; units are taken as they are, with no surrogate check.
  std::u16string out(bytes.size() / 2, u'\0');
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned a = p[2 * i], b = p[2 * i + 1];
    out[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  return out;
}

std::string encodeUtf16(std::u16string_view text, bool bigEndian) {
  // Each unit becomes two bytes, high first for big-endian; no unit is changed.
  std::string out(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    char hiByte = static_cast<char>(text[i] >> 8), loByte = static_cast<char>(text[i] & 0xFF);
    out[2 * i] = bigEndian ? hiByte : loByte;
    out[2 * i + 1] = bigEndian ? loByte : hiByte;
  }
  return out;
}

std::u16string decodeUtf32(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  // One slot more than the whole units, for the U+FFFD of a trailing partial unit; 7 bytes give
  // one unit and then U+FFFD.
  out.reserve(bytes.size() / 4 + 1);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t units = bytes.size() / 4;
  for (size_t i = 0; i < units; ++i) {
    const unsigned char* q = p + 4 * i;
    uint32_t cp = bigEndian ? (uint32_t(q[0]) << 24 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3])
                            : (uint32_t(q[3]) << 24 | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
    } else if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  if (bytes.size() % 4) out.push_back(kReplacement);
  return out;
}

std::string encodeUtf32(std::u16string_view text, bool bigEndian, bool* lost) {
  std::string out;
  out.reserve(text.size() * 4);
  bool any = false;
  auto put = [&](uint32_t cp) {
    unsigned char b[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                          static_cast<unsigned char>(cp >> 16), static_cast<unsigned char>(cp >> 24)};
    if (bigEndian) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
    out.append(reinterpret_cast<const char*>(b), 4);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    // Same pairing rule as encodeUtf8To; a combined pair writes one 4-byte unit.
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        put(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
        ++i;
      } else {
        any = true;
        put('?');
      }
    } else {
      put(c);
    }
  }
  if (lost) *lost = any;
  return out;
}

namespace {

// The system converter for a code page, or nullptr.
const char* iconvName(int cp) {
  // iconv names by code-page number; some numbers share a name, such as 50220 to 50222, or 20932
  // and 51932. nullptr means iconv is not tried for that code page.
  switch (cp) {
    case 154: return "PT154";
    case 437: return "IBM437";
    case 708: return "ASMO-708";
    case 737: return "CP737";
    case 775: return "CP775";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 855: return "IBM855";
    case 857: return "IBM857";
    case 858: return "IBM858";
    case 860: return "IBM860";
    case 861: return "IBM861";
    case 862: return "IBM862";
    case 863: return "IBM863";
    case 864: return "IBM864";
    case 865: return "IBM865";
    case 866: return "IBM866";
    case 869: return "IBM869";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1125: return "CP1125";
    case 1133: return "CP1133";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 10017: return "MAC-UK";
    case 10029: return "MAC-CENTRALEUROPE";
    case 10079: return "MAC-IS";
    case 20000: return "EUC-TW";
    case 20106: return "ISO646-DE";
    case 20107: return "ISO646-SE";
    case 20108: return "ISO646-NO";
    case 20127: return "ASCII";
    case 20261: return "T.61-8BIT";
    case 20269: return "ISO_6937";
    case 20866: return "KOI8-R";
    case 20932: return "EUC-JP";
    case 20936: return "GB2312";
    case 20949: return "EUC-KR";
    case 21866: return "KOI8-U";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 28593: return "ISO-8859-3";
    case 28594: return "ISO-8859-4";
    case 28595: return "ISO-8859-5";
    case 28596: return "ISO-8859-6";
    case 28597: return "ISO-8859-7";
    case 28598: return "ISO-8859-8";
    case 28599: return "ISO-8859-9";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    case 38598: return "ISO-8859-8";
    case 50220:
    case 50221:
    case 50222: return "ISO-2022-JP";
    case 50225: return "ISO-2022-KR";
    case 50227: return "ISO-2022-CN";
    case 51932: return "EUC-JP";
    case 51936: return "EUC-CN";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 65000: return "UTF-7";
    default: return nullptr;
  }
}

// UTF-16 in host byte order, so iconv output copies straight into char16_t units and text can be
// fed to it as bytes.
const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Code pages this file converts itself; toUnicode and fromUnicode do not hand these to iconv.
bool isOwn(int cp) {
  return cp == kCodePageAnsi || cp == kCodePageWindows1252 || cp == kCodePageUtf8 ||
         cp == kCodePageUtf16LE || cp == kCodePageUtf16BE || cp == kCodePageUtf32LE ||
         cp == kCodePageUtf32BE;
}

// Whether iconv can open a converter for cp is probed once and cached; the mutex guards the cache
// across threads.
bool iconvAvailable(int cp) {
  const char* name = iconvName(cp);
  if (!name) return false;
  static std::mutex mutex;
  static std::unordered_map<int, bool> known;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(cp);
  if (it != known.end()) return it->second;
  iconv_t cd = iconv_open(kUtf16Native, name);
  bool ok = cd != reinterpret_cast<iconv_t>(-1);
  if (ok) iconv_close(cd);
  known.emplace(cp, ok);
  return ok;
}

// Owns one iconv descriptor for a conversion and closes it at scope end if it opened.
struct Iconv {
  iconv_t cd;
  Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd);
  }
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// Runs iconv over the input into out (bytes), calling onBad at each bad or
// cut-off input position; onBad returns how many input bytes to skip.
template <typename OnBad>
void runIconv(iconv_t cd, std::string_view in, std::string& out, OnBad onBad) {
  // iconv takes a non-const input pointer but only advances it, so the cast just meets its
  // signature.
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  size_t used = out.size();
  out.resize(used + in.size() * 2 + 16);
  for (;;) {
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    // With the input done, one more call writes the shift-state reset.
    bool flushing = srcLeft == 0;
    size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                        : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    int err = errno;
    // iconv advances dst past what it converted even when it stops with an error, so used matches
    // the bytes written.
    used = static_cast<size_t>(dst - out.data());
    // With input, success means all of it was converted, so the next turn flushes; after the
    // flush, success ends the loop.
    if (r != static_cast<size_t>(-1)) {
      if (flushing) break;
      continue;
    }
    if (err == E2BIG) {
      out.resize(out.size() * 2 + 16);
      continue;
    }
    if (flushing) break;
    out.resize(used);
    // out is cut to the converted bytes so onBad appends right after them; EINVAL marks a sequence
    // cut off by the end of input, other errors an invalid one.
    size_t skip = onBad(src, srcLeft, err == EINVAL, out);
    used = out.size();
    if (skip >= srcLeft) {
      srcLeft = 0;
    } else {
      src += skip;
      srcLeft -= skip;
    }
    out.resize(used + srcLeft * 2 + 16);
  }
  out.resize(used);
}

std::u16string bytesToUnits(const std::string& bytes) {
  // The bytes are native-order UTF-16, so they copy into units directly; an odd last byte is
  // dropped.
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

}  // namespace

bool hasCodePage(int codePage) { return isOwn(codePage) || iconvAvailable(codePage); }

// The UTF code pages go to their own coders; 0 and 1252 skip iconv through isOwn and, like a code
// page without a usable converter, decode as Windows-1252.
std::u16string toUnicode(int cp, std::string_view bytes) {
  switch (cp) {
    case kCodePageUtf8: return decodeUtf8(bytes);
    case kCodePageUtf16LE: return decodeUtf16(bytes, false);
    case kCodePageUtf16BE: return decodeUtf16(bytes, true);
    case kCodePageUtf32LE: return decodeUtf32(bytes, false);
    case kCodePageUtf32BE: return decodeUtf32(bytes, true);
    default: break;
  }
  if (!isOwn(cp) && iconvAvailable(cp)) {
    Iconv conv(kUtf16Native, iconvName(cp));
    if (conv.ok()) {
      std::string out;
      const char16_t rep = kReplacement;
      // Each bad position adds one U+FFFD as two native-order bytes; an invalid byte skips just
      // that byte, while a cut-off sequence skips the rest of the input.
      runIconv(conv.cd, bytes, out, [&](const char*, size_t left, bool cut, std::string& o) -> size_t {
        o.append(reinterpret_cast<const char*>(&rep), 2);
        return cut ? left : 1;
      });
      return bytesToUnits(out);
    }
  }
  return decodeWindows1252(bytes);
}

std::string fromUnicode(int cp, std::u16string_view text, bool* lost) {
  // any refers to the caller's flag or a local, so the paths below can set it unconditionally; it
  // starts false.
  bool dummy;
  bool& any = lost ? *lost : dummy;
  any = false;
  switch (cp) {
    case kCodePageUtf8: return encodeUtf8(text, &any);
    case kCodePageUtf16LE: return encodeUtf16(text, false);
    case kCodePageUtf16BE: return encodeUtf16(text, true);
    case kCodePageUtf32LE: return encodeUtf32(text, false, &any);
    case kCodePageUtf32BE: return encodeUtf32(text, true, &any);
    default: break;
  }
  if (!isOwn(cp) && iconvAvailable(cp)) {
    Iconv conv(iconvName(cp), kUtf16Native);
    if (conv.ok()) {
      std::string out;
      std::string_view in(reinterpret_cast<const char*>(text.data()), text.size() * 2);
      runIconv(conv.cd, in, out, [&](const char* at, size_t left, bool, std::string& o) -> size_t {
        any = true;
        // The replacement goes through the converter, so a stateful code
        // page stays in step.
        char16_t q = u'?';
        char* src = reinterpret_cast<char*>(&q);
        size_t srcLeft = 2;
        char buf[16];
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        if (iconv(conv.cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1))
          o.append(buf, static_cast<size_t>(dst - buf));
        else
          o.push_back('?');
        char16_t first;
        std::memcpy(&first, at, 2);
        // A bad surrogate pair is skipped as one character (4 bytes) and so yields a single '?';
        // anything else skips one unit (2 bytes).
        if (left >= 4 && first >= 0xD800 && first <= 0xDBFF) {
          char16_t second;
          std::memcpy(&second, at + 2, 2);
          if (second >= 0xDC00 && second <= 0xDFFF) return 4;
        }
        return 2;
      });
      return out;
    }
  }
  // Reached for 0, 1252 and any code page without a usable converter; for those others the loss
  // flag is set for any non-empty text, even plain ASCII.
  std::string out = encodeWindows1252(text, &any);
  // A code page without a converter is written as ANSI: the text is not in
  // the code page asked for.
  if (cp != kCodePageAnsi && cp != kCodePageWindows1252 && !text.empty()) any = true;
  return out;
}

}  // namespace pavo::text
