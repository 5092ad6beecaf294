// Conversion between CP932 (the texts of the workbook) and UTF-8 (everything else).
#pragma once
#include <string>
#include <string_view>

namespace dalvora {

// Invalid or truncated CP932 sequences become U+FFFD; never fails.
std::string Cp932ToUtf8(std::string_view cp932);

// Characters CP932 cannot hold, and bytes that are not UTF-8, become
// `replacement`; their number goes to *unmappable when given.
std::string Utf8ToCp932(std::string_view utf8, int* unmappable = nullptr, char replacement = '?');

bool IsValidUtf8(std::string_view text);

// A literal of the program (UTF-8 in the source) as CP932.
std::string Sj(std::string_view utf8);

// Byte length of the CP932 character starting at text[i] (1 or 2).
inline bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace dalvora
