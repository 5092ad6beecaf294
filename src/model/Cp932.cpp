#include "model/Cp932.h"

#include <cerrno>
#include <iconv.h>

namespace dalvora {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
  // Converts as much as it can; returns the errno that stopped it, or 0.
  int Run(const char*& in, size_t& inLeft, std::string& out) {
    char buffer[1024];
    while (inLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return errno;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence starting at p, or 1 for a byte that starts none.
size_t Utf8SequenceLength(const unsigned char* p, size_t left) {
  unsigned char c = p[0];
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (n > left) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  thread_local Converter conv("UTF-8", "CP932");
  if (!conv.Ok()) {
    for (unsigned char c : cp932) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  }
  conv.Reset();
  const char* in = cp932.data();
  size_t left = cp932.size();
  while (left > 0) {
    int err = conv.Run(in, left, out);
    if (err == 0) break;
    // Invalid (EILSEQ) or cut short at the end (EINVAL): one replacement
    // character for one byte, then go on with the next.
    out += "\xEF\xBF\xBD";
    ++in;
    --left;
    conv.Reset();
  }
  return out;
}

namespace {

// glibc's CP932 table drops the tag characters U+E0000 to U+E007F without
// an error; they are found first so that they are counted like any other
// character CP932 cannot hold.
bool IsTagCharacter(const unsigned char* p, size_t left) {
  return left >= 4 && p[0] == 0xF3 && p[1] == 0xA0 && (p[2] == 0x80 || p[2] == 0x81) &&
         (p[3] & 0xC0) == 0x80;
}

void ConvertPiece(Converter& conv, const char* in, size_t left, char replacement, std::string& out,
                  int& bad) {
  conv.Reset();
  while (left > 0) {
    int err = conv.Run(in, left, out);
    if (err == 0) break;
    size_t skip = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(in), left);
    out += replacement;
    ++bad;
    in += skip;
    left -= skip;
    conv.Reset();
  }
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8, int* unmappable, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  int bad = 0;
  thread_local Converter conv("CP932", "UTF-8");
  if (!conv.Ok()) {
    for (unsigned char c : utf8) {
      if (c < 0x80) out += static_cast<char>(c);
      else if ((c & 0xC0) != 0x80) { out += replacement; ++bad; }
    }
  } else {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t start = 0;
    for (size_t i = 0; i + 3 < utf8.size(); ++i) {
      if (!IsTagCharacter(bytes + i, utf8.size() - i)) continue;
      ConvertPiece(conv, utf8.data() + start, i - start, replacement, out, bad);
      out += replacement;
      ++bad;
      i += 3;
      start = i + 1;
    }
    ConvertPiece(conv, utf8.data() + start, utf8.size() - start, replacement, out, bad);
  }
  if (unmappable) *unmappable = bad;
  return out;
}

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    unsigned char c = *p;
    size_t n = Utf8SequenceLength(p, left);
    if (n == 1 && c >= 0x80) return false;
    if (n == 2 && c < 0xC2) return false;  // overlong
    if (n == 3) {
      unsigned cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    if (n == 4) {
      unsigned cp = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
                    (p[3] & 0x3Fu);
      if (cp < 0x10000 || cp > 0x10FFFF) return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

std::string Sj(std::string_view utf8) { return Utf8ToCp932(utf8); }

}  // namespace dalvora
