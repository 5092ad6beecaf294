#include "io/CellFields.h"

#include <cstring>

#include "model/Cp932.h"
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

bool StoreField(StatData& column, int row, bool dataCell, std::string_view field) {
  char* cell = column.CellText(row);
  cell[0] = '\0';
  bool valid = !dataCell || IsPlainNumberField(field);
  if (valid) {
    size_t end = 0;
    while (end < field.size() && field[end] != '\r' && field[end] != '\0') ++end;
    size_t n = Cp932PrefixLength(field.substr(0, end), StatData::kMaxText);
    if (n > 0) std::memcpy(cell, field.data(), n);
    cell[n] = '\0';
  }
  column.UpdateValue(row);
  return valid;
}

std::string Utf8FieldToCell(std::string_view field, int& unmappable) {
  size_t end = 0;
  while (end < field.size() && field[end] != '\r' && field[end] != '\0') ++end;
  field = field.substr(0, end);
  std::string out;
  size_t i = 0;
  while (i < field.size()) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (n > field.size() - i) n = field.size() - i;
    int bad = 0;
    std::string piece = Utf8ToCp932(field.substr(i, n), &bad);
    if (out.size() + piece.size() > static_cast<size_t>(StatData::kMaxText)) break;
    out += piece;
    unmappable += bad;
    i += n;
  }
  return out;
}

}  // namespace dalvora
