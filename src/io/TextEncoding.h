// Which encoding an imported text file is in. Spreadsheets write CP932,
// UTF-8 (with or without a byte-order mark) and, as "Unicode text", UTF-16;
// one stray byte must not turn a UTF-8 file into CP932 mojibake.
#pragma once
#include <string>
#include <string_view>

namespace dalvora {

struct TextReading {
  std::string_view text;  // UTF-8 when utf8 is set, else CP932
  bool utf8 = false;
};

// Reads raw file bytes:
// - a UTF-8 byte-order mark: UTF-8;
// - a UTF-16 byte-order mark, or none but one byte of every pair zero in
//   most pairs (ASCII text in UTF-16): converted to UTF-8 in `storage`, units
//   that are no character becoming a byte that is no UTF-8 either;
// - otherwise UTF-8 when the text holds UTF-8 characters and at least four
//   of them for every byte that is no UTF-8, except that CP932 wins when at
//   least half the UTF-8 characters are ones CP932 cannot hold and the CP932
//   reading is clean (every byte pair a standard character): short
//   half-width katakana in CP932 are often valid UTF-8 by accident, and read
//   so they are characters CP932 does not have;
// - CP932 for everything else.
TextReading ReadOutsideText(std::string_view raw, std::string& storage);

}  // namespace dalvora
