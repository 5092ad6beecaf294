// Rules shared by the text import and Paste for fields of outside text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dalvora {

class StatData;

// Digits and CR, a sign only as the first byte, at most one point.
bool IsPlainNumberField(std::string_view field);

// Length of the longest prefix of a CP932 text of at most max bytes that does
// not end in the first half of a two-byte character.
size_t Cp932PrefixLength(std::string_view text, size_t max);

// Stores a field into a cell: text up to the first CR or NUL, at most 19
// bytes, then the number. Returns false (cell left empty) for a data cell
// whose field is not a plain number.
bool StoreField(StatData& column, int row, bool dataCell, std::string_view field);

// A label field of UTF-8 text as the CP932 text of a cell: up to the first CR
// or NUL, cut at 19 bytes between characters. `unmappable` counts the
// characters of the kept part that became "?". Only the kept part is
// converted, so a field of any length costs no more than its scan.
std::string Utf8FieldToCell(std::string_view field, int& unmappable);

}  // namespace dalvora
