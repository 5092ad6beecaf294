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

// True when keeping only the first `keep` bytes of the plain number `field`
// would leave another number than the field's: the cut falls before the
// decimal point, or what is left differs from the field's value rounded to
// the decimals kept. A cut that only drops trailing decimals changes nothing
// a cell can show.
bool CutChangesNumber(std::string_view field, size_t keep);

enum class FieldStore {
  Kept,       // the cell holds the field (a label cut to 19 bytes)
  NotNumber,  // a data field that is no plain number: the cell is empty
  TooLong,    // a number whose cut to 19 bytes would change it: the cell is empty
};

// Stores a field into a cell: text up to the first CR or NUL, at most 19
// bytes, then the number. A data cell takes only a plain number that keeps
// its value within the 19 bytes.
FieldStore StoreField(StatData& column, int row, bool dataCell, std::string_view field);

// A label field of UTF-8 text as the CP932 text of a cell: up to the first CR
// or NUL, cut at 19 bytes between characters. `unmappable` counts the
// characters of the kept part that became "?"; bytes that are no UTF-8 become
// "?" too and are counted in *invalid when given, else in `unmappable`. Only
// the kept part is converted, so a field of any length costs no more than its
// scan.
std::string Utf8FieldToCell(std::string_view field, int& unmappable, int* invalid = nullptr);

// Text whose lines end in lone carriage returns (old spreadsheet exports, no
// line feed anywhere) with line feeds in their place, copied into `storage`;
// any other text as it is.
std::string_view LoneCrAsLineFeeds(std::string_view text, std::string& storage);

}  // namespace dalvora
