#include "io/TextEncoding.h"

#include <algorithm>
#include <cstdint>

#include "model/Cp932.h"

namespace dalvora {
namespace {

enum class Utf16 { None, Little, Big };

Utf16 LooksLikeUtf16(std::string_view raw) {
  const size_t units = std::min<size_t>(raw.size(), 8192) / 2;
  if (units == 0) return Utf16::None;
  size_t zeroLow = 0, zeroHigh = 0;  // zero bytes at even and at odd offsets
  for (size_t i = 0; i < units; ++i) {
    zeroLow += raw[2 * i] == '\0';
    zeroHigh += raw[2 * i + 1] == '\0';
  }
  // Text of one byte per character never holds zero bytes; UTF-16 of mostly
  // ASCII text holds one in every pair, always on the same side.
  if (zeroHigh * 2 >= units && zeroLow * 16 <= units) return Utf16::Little;
  if (zeroLow * 2 >= units && zeroHigh * 16 <= units) return Utf16::Big;
  return Utf16::None;
}

void AppendUtf8(uint32_t cp, std::string& out) {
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

// A unit that is no character (a lone surrogate, a last odd byte) becomes
// 0xFF, a byte that UTF-8 never holds: the import counts it and shows "?".
void Utf16ToUtf8(std::string_view raw, bool little, std::string& out) {
  out.clear();
  out.reserve(raw.size() / 2 * 3);
  const auto unit = [&](size_t i) {
    const auto lo = static_cast<unsigned char>(raw[little ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(raw[little ? i + 1 : i]);
    return static_cast<uint32_t>(hi << 8 | lo);
  };
  size_t i = 0;
  for (; i + 1 < raw.size(); i += 2) {
    uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < raw.size()) {
      uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) out += '\xFF';
    else AppendUtf8(u, out);
  }
  if (i < raw.size()) out += '\xFF';
}

struct Utf8Count {
  size_t characters = 0;  // of more than one byte
  size_t invalid = 0;     // bytes that start no character
};

// Length of the well-formed UTF-8 character of more than one byte at p, or 0.
size_t Utf8CharacterLength(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  const size_t n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > left) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((p[k] & 0xC0) != 0x80) return 0;
  if (n == 2) return c >= 0xC2 ? 2 : 0;  // no overlong form
  if (n == 3) {
    const unsigned cp = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? 3 : 0;
  }
  const unsigned cp = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
  return cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
}

Utf8Count CountUtf8(std::string_view text) {
  Utf8Count count;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t n = Utf8CharacterLength(p + i, text.size() - i);
    if (n > 0) {
      ++count.characters;
      i += n;
    } else {
      ++count.invalid;
      ++i;
    }
  }
  return count;
}

// Pieces of at most about 64 KB that split no character, so that the checks
// of a large file need no copy of it.
constexpr size_t kPiece = 65536;

size_t Utf8PieceEnd(std::string_view text, size_t start) {
  size_t end = std::min(text.size(), start + kPiece);
  size_t back = 0;
  while (end < text.size() && end > start + 1 && back < 3 &&
         (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
    ++back;
  }
  return end;
}

// Characters CP932 cannot hold, plus the stray bytes, in a UTF-8 reading.
size_t CountUtf8Replacements(std::string_view text) {
  size_t bad = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = Utf8PieceEnd(text, start);
    int n = 0;
    Utf8ToCp932(text.substr(start, end - start), &n);
    bad += static_cast<size_t>(n);
    start = end;
  }
  return bad;
}

// Every byte pair a standard CP932 character: no invalid sequence and none
// of the user-defined area (U+E000 to U+F8FF), which no real file holds.
bool IsCleanCp932(std::string_view text) {
  for (size_t start = 0; start < text.size();) {
    size_t end = start;
    while (end < text.size() && end - start < kPiece)
      end += IsCp932LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    const std::string utf8 = Cp932ToUtf8(text.substr(start, end - start));
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
      const auto b0 = static_cast<unsigned char>(utf8[i]), b1 = static_cast<unsigned char>(utf8[i + 1]);
      if (b0 == 0xEE || (b0 == 0xEF && b1 <= 0xA3)) return false;  // U+E000..U+F8FF
      if (b0 == 0xEF && b1 == 0xBF && static_cast<unsigned char>(utf8[i + 2]) == 0xBD) return false;
    }
    start = end;
  }
  return true;
}

}  // namespace

TextReading ReadOutsideText(std::string_view raw, std::string& storage) {
  if (raw.substr(0, 3) == "\xEF\xBB\xBF") return {raw.substr(3), true};
  Utf16 utf16 = Utf16::None;
  if (raw.substr(0, 2) == "\xFF\xFE") {
    utf16 = Utf16::Little;
    raw.remove_prefix(2);
  } else if (raw.substr(0, 2) == "\xFE\xFF") {
    utf16 = Utf16::Big;
    raw.remove_prefix(2);
  } else {
    utf16 = LooksLikeUtf16(raw);
  }
  if (utf16 != Utf16::None) {
    Utf16ToUtf8(raw, utf16 == Utf16::Little, storage);
    return {storage, true};
  }

  const Utf8Count count = CountUtf8(raw);
  if (count.characters == 0) return {raw, false};
  // Each stray byte is one replacement of the conversion; the rest are
  // characters CP932 cannot hold. The first megabyte tells as well as all of
  // a file of many, and costs a fraction of converting it.
  size_t sampleEnd = 0;
  while (sampleEnd < raw.size() && sampleEnd < 16 * kPiece) sampleEnd = Utf8PieceEnd(raw, sampleEnd);
  const std::string_view sample = raw.substr(0, sampleEnd);
  const Utf8Count inSample = sampleEnd == raw.size() ? count : CountUtf8(sample);
  const size_t bad = CountUtf8Replacements(sample);
  const size_t unmappable = bad > inSample.invalid ? bad - inSample.invalid : 0;
  // A UTF-8 reading that is mostly characters CP932 cannot hold is more
  // likely CP932 read wrongly, when CP932 reads it well.
  if (inSample.characters > 0 && unmappable * 2 >= inSample.characters && IsCleanCp932(raw))
    return {raw, false};
  return {raw, count.characters >= 4 * count.invalid};
}

}  // namespace dalvora
