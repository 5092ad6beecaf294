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

Utf8Count CountUtf8(std::string_view text) {
  Utf8Count count;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (n > 1 && n <= text.size() - i && IsValidUtf8(text.substr(i, n))) {
      ++count.characters;
      i += n;
    } else {
      ++count.invalid;
      ++i;
    }
  }
  return count;
}

// Every byte pair a standard CP932 character: no invalid sequence and none
// of the user-defined area (U+E000 to U+F8FF), which no real file holds.
bool IsCleanCp932(std::string_view text) {
  const std::string utf8 = Cp932ToUtf8(text);
  for (size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(utf8[i]), b1 = static_cast<unsigned char>(utf8[i + 1]);
    if (b0 == 0xEE || (b0 == 0xEF && b1 <= 0xA3)) return false;   // U+E000..U+F8FF
    if (b0 == 0xEF && b1 == 0xBF && static_cast<unsigned char>(utf8[i + 2]) == 0xBD) return false;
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
  // characters CP932 cannot hold.
  int bad = 0;
  Utf8ToCp932(raw, &bad);
  const size_t unmappable = static_cast<size_t>(bad) > count.invalid ? static_cast<size_t>(bad) - count.invalid : 0;
  // A UTF-8 reading that is mostly characters CP932 cannot hold is more
  // likely CP932 read wrongly, when CP932 reads it well.
  if (unmappable * 2 >= count.characters && IsCleanCp932(raw)) return {raw, false};
  return {raw, count.characters >= 4 * count.invalid};
}

}  // namespace dalvora
