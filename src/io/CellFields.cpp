#include "io/CellFields.h"

#include <algorithm>
#include <cstring>

#include "model/Cp932.h"
#include "model/Numbers.h"
#include "model/StatData.h"

namespace dalvora {

bool IsPlainNumberField(std::string_view field) {
  bool point = false;
  for (size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if ((c >= '0' && c <= '9') || c == '\r') continue;
    if ((c == '+' || c == '-') && i == 0) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    return false;
  }
  return true;
}

size_t Cp932PrefixLength(std::string_view text, size_t max) {
  size_t i = 0;
  while (i < text.size()) {
    size_t n = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (i + n > max) break;
    i += n;
  }
  return i;
}

bool CutChangesNumber(std::string_view field, size_t keep) {
  if (field.size() <= keep) return false;
  size_t point = field.find('.');
  if (point == std::string_view::npos || point >= keep) return true;
  const int decimals = static_cast<int>(keep - point - 1);
  // Digits beyond the first thousand or so cannot change a double.
  const double full = TextToNumber(std::string(field.substr(0, std::min<size_t>(field.size(), 1100))).c_str());
  const std::string rounded = Format("%.*f", decimals, full);
  return TextToNumber(std::string(field.substr(0, keep)).c_str()) != TextToNumber(rounded.c_str());
}

FieldStore StoreField(StatData& column, int row, bool dataCell, std::string_view field) {
  char* cell = column.CellText(row);
  cell[0] = '\0';
  FieldStore result = FieldStore::Kept;
  if (dataCell && !IsPlainNumberField(field)) {
    result = FieldStore::NotNumber;
  } else {
    size_t end = 0;
    while (end < field.size() && field[end] != '\r' && field[end] != '\0') ++end;
    size_t n = Cp932PrefixLength(field.substr(0, end), StatData::kMaxText);
    if (dataCell && CutChangesNumber(field.substr(0, end), n)) {
      result = FieldStore::TooLong;
    } else {
      if (n > 0) std::memcpy(cell, field.data(), n);
      cell[n] = '\0';
    }
  }
  column.UpdateValue(row);
  return result;
}

std::string Utf8FieldToCell(std::string_view field, int& unmappable, int* invalid) {
  size_t end = 0;
  while (end < field.size() && field[end] != '\r' && field[end] != '\0') ++end;
  field = field.substr(0, end);
  std::string out;
  size_t i = 0;
  while (i < field.size()) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (n > field.size() - i) n = field.size() - i;
    std::string_view sequence = field.substr(i, n);
    int bad = 0;
    const bool notUtf8 = invalid && !IsValidUtf8(sequence);
    // One "?" for a byte that starts no character; the next begins after it.
    if (notUtf8) n = 1;
    std::string piece = notUtf8 ? std::string("?") : Utf8ToCp932(sequence, &bad);
    if (out.size() + piece.size() > static_cast<size_t>(StatData::kMaxText)) break;
    out += piece;
    if (notUtf8) ++*invalid;
    unmappable += bad;
    i += n;
  }
  return out;
}

std::string_view LoneCrAsLineFeeds(std::string_view text, std::string& storage) {
  if (text.find('\n') != std::string_view::npos || text.find('\r') == std::string_view::npos) return text;
  storage.assign(text);
  for (char& c : storage)
    if (c == '\r') c = '\n';
  return storage;
}

}  // namespace dalvora
