#include "xml/xml_text_file.h"

#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <vector>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/text/codepage.h"
#include "xml/xml_internal.h"

using namespace pavo::xml_detail;
namespace text = pavo::text;

// ---- encoding names

namespace {

struct NameEntry {
  int codePage;
  const char* names;  // separated by '|'
};

constexpr NameEntry kCodePageNames[] = {
    {154, "cp154|csptcp154|cyrillic-asian|pt154|ptcp154"},
    {437, "codepage437|cp437|cspc8|cspc8codepage437|ibm437"},
    {708, "asmo-708"},
    {720, "dos-720"},
    {737, "cp737|ibm737"},
    {775, "cp775|cspc775baltic|ibm775|cp500|csibm500|ebcdic-cp-be|ebcdic-cp-ch"},
    {850, "cp850|cspc850multilingual|ibm850"},
    {852, "cp852|cspcp852|ibm852"},
    {853, "cp853"},
    {855, "cp855|csibm855|ibm855"},
    {857, "cp857|csibm857|ibm857"},
    {858, "ccsid00858|cp00858|cp858|ibm00858|pc-multilingual-850+euro"},
    {860, "cp860|csibm860|ibm860"},
    {861, "cp-is|cp861|csibm861|ibm861"},
    {862, "cp862|cspc862latinhebrew|dos-862|ibm862"},
    {863, "cp863|csibm863|ibm863"},
    {864, "cp864|csibm864|ibm864"},
    {865, "cp865|csibm865|ibm865"},
    {866, "cp866|csibm866|ibm866"},
    {869, "cp-gr|cp869|csibm869|ibm869"},
    {874, "cp874|dos-874|iso-8859-11|tis-620|windows-874"},
    {932, "cp932|csshiftjis|cswindows31j|ms932|ms_kanji|shifft_jis|shifft_jis-ms|shift-jis|shift_jis|sjis|"
          "sjis-ms|sjis-open|sjis-win|windows-31j|windows-932|x-ms-cp932|x-sjis"},
    {936, "chinese|cn-gb|cp936|csgb2312|csgb231280|csiso58gb231280|gb2312|gb2312-80|gb231280|gb_2312-80|gbk|"
          "iso-ir-58|ms936|windows-936"},
    {949, "cp949|csksc56011987|iso-ir-149|korean|ks-c-5601|ks-c5601|ks_c_5601|ks_c_5601-1987|ks_c_5601-1989|"
          "ks_c_5601_1987|ksc5601|ksc_5601|uhc"},
    {950, "big5|big5-hkscs|cn-big5|cp950|csbig5|x-x-big5"},
    {1125, "cp1125"},
    {1133, "cp1133|ibm-cp1133"},
    {1200, "cp1200|ucs-2|ucs-2le|unicode|utf-16|utf-16le|utf16|utf16le"},
    {1201, "cp1201|ucs-2be|unicodefffe|utf-16be|utf16be"},
    {1250, "cp1250|ms-ee|windows-1250|x-cp1250"},
    {1251, "cp1251|ms-cyrl|windows-1251|x-cp1251"},
    {1252, "cp1252|ms-ansi|windows-1252|x-ansi"},
    {1253, "cp1253|ms-greek|windows-1253"},
    {1254, "cp1254|ms-turk|windows-1254"},
    {1255, "cp1255|ms-hebr|windows-1255"},
    {1256, "cp1256|ms-arab|windows-1256|cp1256 "},
    {1257, "cp1257|winbaltrim|windows-1257"},
    {1258, "cp1258|windows-1258"},
    {1361, "cp1361|johab"},
    {10000, "csmacintosh|mac|macintosh"},
    {10001, "x-mac-japanese"},
    {10002, "x-mac-chinesetrad"},
    {10003, "x-mac-korean"},
    {10004, "x-mac-arabic"},
    {10005, "x-mac-hebrew"},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "x-mac-chinesesimp"},
    {10010, "x-mac-romanian"},
    {10017, "x-mac-ukrainian"},
    {10021, "x-mac-thai"},
    {10029, "x-mac-ce"},
    {10079, "x-mac-icelandic"},
    {10081, "x-mac-turkish"},
    {10082, "x-mac-croatian"},
    {12000, "cp12000|utf-32|utf-32le|utf32|utf32le"},
    {12001, "cp12001|utf-32be|utf32be"},
    {20000, "x-chinese-cns|x-chinese_cns"},
    {20001, "x-cp20001"},
    {20002, "x-chinese-eten|x_chinese-eten"},
    {20003, "x-cp20003"},
    {20004, "x-cp20004"},
    {20005, "x-cp20005"},
    {20105, "x-ia5"},
    {20106, "x-ia5-german"},
    {20107, "x-ia5-swedish"},
    {20108, "x-ia5-norwegian"},
    {20127, "ansi_x3.4-1968|ansi_x3.4-1986|ascii|cp367|csascii|ibm367|iso-ir-6|iso-ir-6us|iso646-us|"
            "iso_646.irv:1991|us|us-ascii"},
    {20261, "x-cp20261"},
    {20269, "x-cp20269"},
    {20866, "cskoi8r|koi|koi8|koi8-r|koi8r"},
    {20932, "cseucpkdfmtjapanese|euc-jp|extended_unix_code_packed_format_for_japanese"},
    {20936, "x-cp20936"},
    {20949, "x-cp20949"},
    {21866, "koi8-ru|koi8-u"},
    {28591, "cp819|csisolatin1|ibm819|iso-8859-1|iso-ir-100|iso8859-1|iso_8859-1|iso_8859-1:1987|l1|latin1"},
    {28592, "csisolatin2|iso-8859-2|iso-ir-101|iso8859-2|iso_8859-2|iso_8859-2:1987|l2|latin2"},
    {28593, "csisolatin3|iso-8859-3|iso-ir-109|iso8859-3|iso_8859-3|iso_8859-3:1988|l3|latin3"},
    {28594, "csisolatin4|iso-8859-4|iso-ir-110|iso8859-4|iso_8859-4|iso_8859-4:1988|l4|latin4"},
    {28595, "csisolatin5|csisolatincyrillic|cyrillic|iso-8859-5|iso-ir-144|iso8859-5|iso_8859-5|iso_8859-5:1988"},
    {28596, "arabic|csisolatinarabic|ecma-114|iso-8859-6|iso-ir-127|iso8859-6|iso_8859-6|iso_8859-6:1987"},
    {28597, "csisolatingreek|ecma-118|elot_928|greek|greek8|iso-8859-7|iso-ir-126|iso8859-7|iso_8859-7|"
            "iso_8859-7:1987"},
    {28598, "csisolatinhebrew|hebrew|iso-8859-8|iso-ir-138|iso8859-8|iso_8859-8|iso_8859-8:1988|visual"},
    {28599, "iso-8859-9|iso-ir-148|iso8859-9|iso_8859-9|iso_8859-9:1989|l5|latin5"},
    {28603, "iso-8859-13|iso8859-13"},
    {28605, "iso-8859-15|iso8859-15|iso_8859-15|l9|latin-9|latin9"},
    {29001, "x-europa"},
    {38598, "iso-8859-8-i|iso8859-8-i|logical"},
    {50220, "iso-2022-jp"},
    {50221, "_iso-2022-jp|cp50221|csiso2022jp|iso-2022-jp-ms|iso2022-jp-ms|ms50221|windows-50221"},
    {50222, "_iso-2022-jp$sio"},
    {50225, "csiso2022kr|iso-2022-kr|iso2022-kr"},
    {50227, "x-cp50227"},
    {51932, "cp51932|ms51932|windows-51932|x-euc|x-euc-jp"},
    {51936, "euc-cn|x-euc-cn"},
    {51949, "cseuckr|euc-kr"},
    {52936, "hz-gb-2312"},
    {54936, "gb18030|iso-4873:1986"},
    {57002, "x-iscii-de"},
    {57003, "x-iscii-be"},
    {57004, "x-iscii-ta"},
    {57005, "x-iscii-te"},
    {57006, "x-iscii-as"},
    {57007, "x-iscii-or"},
    {57008, "x-iscii-ka"},
    {57009, "x-iscii-ma"},
    {57010, "x-iscii-gu"},
    {57011, "x-iscii-pa"},
    {65000, "csunicode11utf7|unicode-1-1-utf-7|utf-7|x-unicode-2-0-utf-7"},
    {65001, "cp65001|unicode-1-1-utf-8|unicode-2-0-utf-8|utf-8|utf8|x-unicode-2-0-utf-8"},
};

const std::unordered_map<std::string, int>& NameTable() {
  static const std::unordered_map<std::string, int> table = [] {
    std::unordered_map<std::string, int> t;
    for (const NameEntry& e : kCodePageNames) {
      std::string_view all(e.names);
      size_t pos = 0;
      for (;;) {
        size_t bar = all.find('|', pos);
        t.emplace(std::string(all.substr(pos, bar == std::string_view::npos ? bar : bar - pos)), e.codePage);
        if (bar == std::string_view::npos) break;
        pos = bar + 1;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

int CodePageFromName(std::u16string_view name) {
  if (name.empty()) return 0;
  if (name.substr(0, 6) == u"UTF-32") return XML_ENCODING_UTF32;
  if (name.size() >= 100) return -1;
  std::string key;
  key.reserve(name.size());
  for (char16_t c : name) {
    if (c > 0x7F) return -1;
    key.push_back(static_cast<char>(Lower(c)));
  }
  const auto& table = NameTable();
  auto it = table.find(key);
  return it == table.end() ? -1 : it->second;
}

bool IsValidUtf8(const unsigned char* p, size_t count, bool* cutOff) {
  if (cutOff) *cutOff = false;
  size_t i = 0;
  while (i < count && p[i]) {
    unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t more;
    if (!(b & 0x20)) more = 1;
    else if (!(b & 0x10)) more = 2;
    else if (!(b & 0x08)) more = 3;
    else return false;
    for (size_t k = 1; k <= more; ++k) {
      if (i + k >= count) {
        if (cutOff) *cutOff = true;
        return false;
      }
      if (!(p[i + k] & 0x80)) return false;
    }
    i += more + 1;
  }
  return true;
}

std::u16string EncodingFromDeclaration(std::u16string_view textView) {
  if (textView.size() > static_cast<size_t>(INT_MAX - 1)) return {};
  XmlCursor cur;
  cur.text = textView.data();
  cur.length = static_cast<int>(textView.size());
  const char16_t* t = cur.text;
  XmlNodeInfo info;
  bool sawStart = false;
  auto attr = [&](int from, int limit, std::u16string_view name, bool& found) -> std::u16string {
    AttrFound a = ScanAttributes(t, from, limit, name, false, true);
    found = a.found;
    if (!a.found) return {};
    return DecodeXmlEntities(std::u16string_view(t + a.valueBegin, static_cast<size_t>(a.valueEnd - a.valueBegin)));
  };
  for (;;) {
    int kind = CXmlDocument::NextNode(cur, info);
    if (kind == XML_NODE_END || kind == XML_NODE_ERROR) return {};
    std::u16string_view name(t + cur.nameStart, static_cast<size_t>(cur.nameEnd - cur.nameStart));
    int limit = info.start + info.length - 1;
    bool found;
    if (kind == XML_NODE_PROCESSING_INSTRUCTION) {
      if (info.start != 0 || !EqualFold(name, u"xml")) continue;
      return attr(cur.nameEnd, limit, u"encoding", found);
    }
    if (kind == XML_NODE_ELEMENT) {
      if (!sawStart) {
        sawStart = true;
        if (!EqualFold(name, u"html")) return {};
        continue;
      }
      if (!EqualFold(name, u"meta")) continue;
      std::u16string equiv = attr(cur.nameEnd, limit, u"http-equiv", found);
      if (!found || !EqualFold(equiv, u"Content-Type")) continue;
      std::u16string content = attr(cur.nameEnd, limit, u"content", found);
      if (!found) return {};
      // Name tokens of the value: "charset" "=" and the token after.
      std::vector<std::u16string_view> tokens;
      size_t i = 0;
      while (i < content.size()) {
        while (i < content.size() && IsWs(content[i])) ++i;
        if (i >= content.size()) break;
        size_t j = i;
        if (IsNameTokenEnd(content[i])) {
          j = i + 1;
        } else {
          while (j < content.size() && !IsNameTokenEnd(content[j])) ++j;
        }
        tokens.emplace_back(content.data() + i, j - i);
        i = j;
      }
      for (size_t k = 0; k + 2 < tokens.size(); ++k)
        if (EqualFold(tokens[k], u"charset") && tokens[k + 1] == u"=") return std::u16string(tokens[k + 2]);
      return {};
    }
    if (kind == XML_NODE_END_TAG && EqualFold(name, u"head")) return {};
  }
}

// ---- conversions

namespace {

// The platform code page for an encoding name; unknown names are ANSI.
int PlatformCodePage(std::u16string_view encoding) {
  int cp = CodePageFromName(encoding);
  if (cp < 0) cp = 0;
  if (cp == XML_ENCODING_UTF32) cp = text::kCodePageUtf32LE;
  return cp;
}

bool IsWideCodePage(int cp) {
  return cp == text::kCodePageUtf16LE || cp == text::kCodePageUtf16BE || cp == text::kCodePageUtf32LE ||
         cp == text::kCodePageUtf32BE || cp == XML_ENCODING_UTF32;
}

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Text in 16- or 32-bit units without a mark (as a declaration of UTF-16
// or UTF-32 is written) shows itself by the zero bytes beside its first "<".
const char16_t* WideByZeros(const unsigned char* h, int64_t n) {
  if (n >= 4 && h[0] == '<' && !h[1] && !h[2] && !h[3]) return u"utf-32le";
  if (n >= 4 && !h[0] && !h[1] && !h[2] && h[3] == '<') return u"utf-32be";
  if (n >= 2 && h[0] == '<' && !h[1]) return u"UTF-16LE";
  if (n >= 2 && !h[0] && h[1] == '<') return u"UTF-16BE";
  return nullptr;
}

bool WriteAll(int fd, const char* data, size_t bytes, int& error) {
  while (bytes) {
    ssize_t w = ::write(fd, data, std::min<size_t>(bytes, 1 << 30));
    if (w < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (w == 0) {
      error = EIO;
      return false;
    }
    data += w;
    bytes -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

// ---- the file

CXmlTextFile::~CXmlTextFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void CXmlTextFile::ReportFileError(int error) {
  const char* msg = error ? strerror_l(error, CLocale()) : "";
  std::u16string m;
  for (const char* c = msg; *c && *c != '\r' && *c != '\n' && m.size() < 100; ++c)
    m.push_back(static_cast<unsigned char>(*c));
  AddResult(log, u"file_error", m, error, -1, XML_RESULT_MSG | XML_RESULT_N);
}

bool CXmlTextFile::OpenFile(std::string_view pathView) {
  log.clear();
  unitSize = 1;
  encoding.clear();
  position = 0;
  fileLength = 0;
  std::string path(pathView);
  if (path.empty() || path.find('\0') != std::string::npos) {
    ReportFileError(ENOENT);
    return false;
  }
  const bool writing = flags & XML_FILE_WRITE;
  if (!writing) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
      ReportFileError(errno);
      return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT_MAX - 1) {
      int err = errno;
      if (fstat(fd, &st) == 0) err = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EFBIG : EINVAL;
      ::close(fd);
      ReportFileError(err);
      return false;
    }
    fd_ = fd;
    flags &= ~(XML_FLAG_UTF8_BOM | XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF16BE_BOM);
    fileLength = st.st_size;
    if (fileLength == 0) return true;
    char head[1024];
    int64_t got;
    int64_t want = std::min<int64_t>(fileLength, sizeof head);
    if (!ReadBlock(head, want, got)) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(head);
    int mark = 0;
    if (got >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) {
      flags |= XML_FLAG_UTF8_BOM;
      encoding = u"UTF-8";
      mark = 3;
    } else if (got >= 2 && h[0] == 0xFF && h[1] == 0xFE) {
      flags |= XML_FLAG_UTF16LE_BOM;
      encoding = u"UTF-16LE";
      unitSize = 2;
      mark = 2;
    } else if (got >= 2 && h[0] == 0xFE && h[1] == 0xFF) {
      flags |= XML_FLAG_UTF16BE_BOM;
      encoding = u"UTF-16BE";
      unitSize = 2;
      mark = 2;
    } else if (const char16_t* wide = WideByZeros(h, got)) {
      encoding = wide;
    } else {
      std::u16string headText = text::decodeUtf8(std::string_view(head, static_cast<size_t>(got)));
      encoding = EncodingFromDeclaration(headText);
      if (encoding.empty() && got > 0 && head[0] == '<') encoding = u"UTF-8";
      // A declaration legible as 8-bit text means 8-bit bytes.
      if (IsWideCodePage(CodePageFromName(encoding))) encoding = u"UTF-8";
    }
    position = mark;
    if (mark) AddResult(log, u"bom");
    return true;
  }

  // Writing.
  const bool append = flags & XML_FILE_APPEND;
  struct stat st;
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    ReportFileError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  // A file that could not be opened for writing is not replaced either.
  if (exists && ::access(path.c_str(), W_OK) != 0) {
    ReportFileError(errno);
    return false;
  }
  if (append) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
      ReportFileError(errno);
      return false;
    }
    fd_ = fd;
    struct stat now;
    fileLength = fstat(fd, &now) == 0 ? now.st_size : 0;
  } else {
    // Replace a link's target, not the link.
    target_ = path;
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
      if (char* real = ::realpath(path.c_str(), nullptr)) {
        target_ = real;
        ::free(real);
      }
    }
    size_t slash = target_.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string tmpl = dir + "." + base + ".XXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
      ReportFileError(errno);
      return false;
    }
    temp_ = tmpl;
    fd_ = fd;
    mode_t mode;
    if (exists) {
      mode = st.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
  }
  // The first mark in table order decides; the others are dropped.
  int markFlag = (flags & XML_FLAG_UTF8_BOM)      ? XML_FLAG_UTF8_BOM
                 : (flags & XML_FLAG_UTF16LE_BOM) ? XML_FLAG_UTF16LE_BOM
                 : (flags & XML_FLAG_UTF16BE_BOM) ? XML_FLAG_UTF16BE_BOM
                                                  : 0;
  flags = (flags & ~(XML_FLAG_UTF8_BOM | XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF16BE_BOM)) | markFlag;
  const char* markBytes = nullptr;
  int mark = 0;
  if (markFlag == XML_FLAG_UTF8_BOM) {
    encoding = u"UTF-8";
    markBytes = "\xEF\xBB\xBF";
    mark = 3;
  } else if (markFlag == XML_FLAG_UTF16LE_BOM) {
    encoding = u"UTF-16LE";
    markBytes = "\xFF\xFE";
    mark = 2;
    unitSize = 2;
  } else if (markFlag == XML_FLAG_UTF16BE_BOM) {
    encoding = u"UTF-16BE";
    markBytes = "\xFE\xFF";
    mark = 2;
    unitSize = 2;
  }
  if (mark && !(append && fileLength > 0)) {
    int err;
    if (!WriteAll(fd_, markBytes, static_cast<size_t>(mark), err)) {
      ReportFileError(err);
      return false;
    }
  }
  position = append ? fileLength : mark;
  if (mark) AddResult(log, u"bom");
  return true;
}

bool CXmlTextFile::ReadBlock(char* buffer, int64_t bytes, int64_t& got) {
  got = 0;
  while (got < bytes) {
    ssize_t r = ::pread(fd_, buffer + got, static_cast<size_t>(std::min<int64_t>(bytes - got, 1 << 30)),
                        position + got);
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      ReportFileError(errno);
      return false;
    }
    if (r == 0) break;  // the file got shorter: use what is there
    got += r;
  }
  return true;
}

bool CXmlTextFile::ReadText(std::u16string& out) {
  log.clear();
  out.clear();
  int64_t bytes = fileLength - position;
  if (bytes <= 0) {
    AddResult(log, u"read", encoding, 0, -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    return true;
  }
  if (unitSize == 2) {
    // Straight into the text; an odd last byte is dropped.
    out.resize(static_cast<size_t>((bytes + 1) / 2));
    int64_t got;
    if (!ReadBlock(reinterpret_cast<char*>(out.data()), bytes, got)) {
      out.clear();
      return false;
    }
    position += got;
    size_t units = static_cast<size_t>(got / 2);
    out.resize(units);
    AddResult(log, u"read", encoding, static_cast<int>(units), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    size_t nulls = 0;
    if (std::find(out.begin(), out.end(), u'\0') != out.end()) {
      auto end = std::remove(out.begin(), out.end(), u'\0');
      nulls = static_cast<size_t>(out.end() - end);
      out.erase(end, out.end());
      AddResult(log, u"nulls_removed", {}, static_cast<int>(nulls), -1, XML_RESULT_COUNT);
    }
    const bool swap = (flags & XML_FLAG_UTF16BE_BOM) != (std::endian::native == std::endian::big);
    if (swap) {
      for (char16_t& c : out) c = static_cast<char16_t>((c >> 8) | (c << 8));
    }
    if (flags & XML_FLAG_UTF16BE_BOM) AddResult(log, u"endian_swap");
    return true;
  }
  if (!encoding.empty() && PlatformCodePage(encoding) == text::kCodePageUtf8) return ReadUtf8(bytes, out);
  // Not zero-filled first: the read writes it.
  std::unique_ptr<char[]> storage(new char[static_cast<size_t>(bytes)]);
  int64_t got;
  if (!ReadBlock(storage.get(), bytes, got)) return false;
  position += got;
  size_t size = static_cast<size_t>(got);
  if (const int wideCp = PlatformCodePage(encoding); IsWideCodePage(wideCp)) {
    // Units without a mark: zero units are dropped after decoding.
    const int64_t unit = wideCp == text::kCodePageUtf32LE || wideCp == text::kCodePageUtf32BE ? 4 : 2;
    AddResult(log, u"read", encoding, static_cast<int>(got / unit), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    out = text::toUnicode(wideCp, std::string_view(storage.get(), size));
    auto end = std::remove(out.begin(), out.end(), u'\0');
    if (end != out.end()) {
      AddResult(log, u"nulls_removed", {}, static_cast<int>(out.end() - end), -1, XML_RESULT_COUNT);
      out.erase(end, out.end());
    }
    AddResult(log, u"converted_to", u"UTF-16", static_cast<int>(out.size()), -1,
              XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    return true;
  }
  AddResult(log, u"read", encoding, static_cast<int>(got), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  if (std::memchr(storage.get(), 0, size)) {
    char* end = std::remove(storage.get(), storage.get() + size, '\0');
    size_t nulls = size - static_cast<size_t>(end - storage.get());
    size -= nulls;
    AddResult(log, u"nulls_removed", {}, static_cast<int>(nulls), -1, XML_RESULT_COUNT);
  }
  std::string_view buffer(storage.get(), size);
  if (encoding.empty()) {
    if (IsValidUtf8(reinterpret_cast<const unsigned char*>(buffer.data()), buffer.size())) {
      encoding = u"UTF-8";
      AddResult(log, u"read", encoding, -1, -1, XML_RESULT_ENCODING | XML_RESULT_UPDATE);
    }
    AddResult(log, u"utf8_detection");
  }
  int cp = PlatformCodePage(encoding);
  if (IsWideCodePage(cp)) cp = text::kCodePageUtf8;
  out = text::toUnicode(cp, buffer);
  if (out.size() > static_cast<size_t>(INT_MAX - 1)) {
    out.clear();
    ReportFileError(EFBIG);
    return false;
  }
  AddResult(log, u"converted_to", u"UTF-16", static_cast<int>(out.size()), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  return true;
}

// UTF-8 is decoded block by block, so that the file's bytes never need a
// buffer of their own.
bool CXmlTextFile::ReadUtf8(int64_t bytes, std::u16string& out) {
  constexpr int64_t kBlock = 1 << 20;
  std::unique_ptr<char[]> block(new char[static_cast<size_t>(std::min(bytes, kBlock)) + 4]);
  out.reserve(static_cast<size_t>(bytes));
  int64_t total = 0;
  size_t nulls = 0, carry = 0;
  while (total < bytes) {
    int64_t want = std::min(bytes - total, kBlock);
    int64_t got;
    if (!ReadBlock(block.get() + carry, want, got)) {
      out.clear();
      return false;
    }
    position += got;
    total += got;
    size_t size = carry + static_cast<size_t>(got);
    if (std::memchr(block.get() + carry, 0, static_cast<size_t>(got))) {
      char* end = std::remove(block.get() + carry, block.get() + size, '\0');
      size_t removed = size - static_cast<size_t>(end - block.get());
      nulls += removed;
      size -= removed;
    }
    bool last = got < want || total >= bytes;
    // Keep back a sequence that the next block may complete.
    size_t keep = 0;
    if (!last) {
      const auto* b = reinterpret_cast<const unsigned char*>(block.get());
      for (size_t k = 1; k <= 3 && k <= size; ++k) {
        unsigned char c = b[size - k];
        if (c < 0x80) break;
        if (c >= 0xC0) {
          size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
          if (need > k) keep = k;
          break;
        }
      }
    }
    text::decodeUtf8Append(std::string_view(block.get(), size - keep), out);
    std::memmove(block.get(), block.get() + size - keep, keep);
    carry = keep;
    if (last) break;
  }
  AddResult(log, u"read", encoding, static_cast<int>(total), -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  if (nulls) AddResult(log, u"nulls_removed", {}, static_cast<int>(nulls), -1, XML_RESULT_COUNT);
  AddResult(log, u"converted_to", u"UTF-16", static_cast<int>(out.size()), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  return true;
}

bool CXmlTextFile::WriteBlock(const char* data, size_t bytes, size_t units) {
  int err;
  if (!WriteAll(fd_, data, bytes, err)) {
    ReportFileError(err);
    return false;
  }
  position += static_cast<int64_t>(bytes);
  AddResult(log, u"write", encoding, static_cast<int>(std::min<size_t>(units, INT_MAX)), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  return true;
}

bool CXmlTextFile::WriteText(std::u16string_view textView) {
  log.clear();
  if (textView.empty()) {
    AddResult(log, u"write", encoding, 0, -1, XML_RESULT_ENCODING | XML_RESULT_LENGTH);
    return true;
  }
  if (flags & (XML_FLAG_UTF16LE_BOM | XML_FLAG_UTF16BE_BOM)) {
    std::string bytes = text::encodeUtf16(textView, (flags & XML_FLAG_UTF16BE_BOM) != 0);
    if (flags & XML_FLAG_UTF16BE_BOM) AddResult(log, u"endian_swap");
    return WriteBlock(bytes.data(), bytes.size(), textView.size());
  }
  bool lost = false;
  std::string bytes = text::fromUnicode(PlatformCodePage(encoding), textView, &lost);
  AddResult(log, u"converted_from", u"UTF-16", static_cast<int>(std::min<size_t>(textView.size(), INT_MAX)), -1,
            XML_RESULT_ENCODING | XML_RESULT_LENGTH);
  if (lost) AddResult(log, u"conversion_loss");
  return WriteBlock(bytes.data(), bytes.size(), bytes.size());
}

bool CXmlTextFile::CloseFile(bool commit) {
  if (fd_ < 0) return true;
  bool ok = true;
  const bool writing = flags & XML_FILE_WRITE;
  if (writing && commit && ::fsync(fd_) != 0) {
    ReportFileError(errno);
    ok = false;
  }
  if (::close(fd_) != 0 && ok) {
    ReportFileError(errno);
    ok = false;
  }
  fd_ = -1;
  if (!temp_.empty()) {
    if (ok && commit) {
      if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        ReportFileError(errno);
        ok = false;
      } else {
        temp_.clear();
        size_t slash = target_.rfind('/');
        std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
          ::fsync(dfd);
          ::close(dfd);
        }
      }
    }
    if (!temp_.empty()) {
      ::unlink(temp_.c_str());
      temp_.clear();
    }
  }
  return ok;
}

// ---- whole-file operations

namespace {
constexpr int kModeFlags = XML_FILE_READ | XML_FILE_WRITE | XML_FILE_APPEND;
}

bool CXmlDocument::LoadFile(std::string_view path, std::u16string& out, int& flags, std::u16string& log) {
  CXmlTextFile file((flags & ~kModeFlags) | XML_FILE_READ);
  out.clear();
  bool ok = file.OpenFile(path);
  log = file.log;
  if (!ok) return false;
  ok = file.ReadText(out);
  if (!ok) out.clear();
  file.CloseFile();
  log += file.log;
  flags = file.flags & ~kModeFlags;
  return ok;
}

bool CXmlDocument::SaveFile(std::string_view path, std::u16string_view textView, int& flags,
                            std::u16string& log) {
  CXmlTextFile file((flags & ~(XML_FILE_READ)) | XML_FILE_WRITE);
  bool ok = file.OpenFile(path);
  log = file.log;
  if (!ok) return false;
  if (file.encoding.empty() && !textView.empty()) {
    file.encoding = EncodingFromDeclaration(textView);
    if (file.encoding.empty()) file.encoding = u"UTF-8";
  }
  ok = file.WriteText(textView);
  bool closed = file.CloseFile(ok);
  log += file.log;
  flags = file.flags & ~kModeFlags;
  return ok && closed;
}

namespace {

// A wide path with a lone surrogate has no file name: written as "?" it
// would name another file.
bool NarrowPath(std::u16string_view path, std::string& out, std::u16string& log) {
  bool lost = false;
  out = text::encodeUtf8(path, &lost);
  if (!lost) return true;
  log.clear();
  AddResult(log, u"file_error", Ascii(strerror_l(EILSEQ, CLocale())), EILSEQ, -1, XML_RESULT_MSG | XML_RESULT_N);
  return false;
}

}  // namespace

bool CXmlDocument::LoadFile(std::u16string_view path, std::u16string& out, int& flags, std::u16string& log) {
  std::string narrow;
  if (!NarrowPath(path, narrow, log)) {
    out.clear();
    return false;
  }
  return LoadFile(narrow, out, flags, log);
}

bool CXmlDocument::SaveFile(std::u16string_view path, std::u16string_view textView, int& flags,
                            std::u16string& log) {
  std::string narrow;
  if (!NarrowPath(path, narrow, log)) return false;
  return SaveFile(narrow, textView, flags, log);
}
