// Rules shared by the text import and Paste for fields of outside text.
#pragma once
#include <cstddef>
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

}  // namespace dalvora
