#include "model/StatData.h"

#include <cmath>
#include <cstring>

#include "model/Numbers.h"

namespace dalvora {

StatData::StatData() {
  ClearAll();
  for (double& v : value_) v = 0.0;
}

void StatData::ClearAll() {
  for (auto& t : text_) t[0] = '\0';
}

int StatData::TextLength(int row) const {
  return static_cast<int>(std::strlen(text_[row]));
}

bool StatData::IsData(int row) const {
  const char* t = text_[row];
  if (t[0] == '\0') return false;
  if (t[1] != '\0') {
    // A sign and a point with no digit ("-.", "+.") read as 0 but are no
    // value, as "-" and "." alone are not: they must not count as zeros.
    for (const char* p = t; *p != '\0'; ++p)
      if (*p != '+' && *p != '-' && *p != '.') return true;
    return false;
  }
  return t[0] >= '0' && t[0] <= '9';
}

void StatData::UpdateValue(int row) { value_[row] = TextToNumber(text_[row]); }

void StatData::RecomputeValues() {
  for (int r = 1; r <= kLastRow; ++r)
    if (IsData(r)) UpdateValue(r);
}

void StatData::SetText(int row, const char* text) {
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(kMaxText)) n = kMaxText;
  std::memcpy(text_[row], text, n);
  text_[row][n] = '\0';
  UpdateValue(row);
}

void StatData::AppendTyped(int row, char ch) {
  int n = TextLength(row);
  if (n >= kMaxText) return;
  bool accept = false;
  if (ch >= '0' && ch <= '9') {
    accept = true;
  } else if (row == 0) {
    accept = true;
  } else if (ch == '-' || ch == '+') {
    accept = n == 0;
  } else if (ch == '.') {
    accept = std::strchr(text_[row], '.') == nullptr;
  }
  if (!accept) return;
  text_[row][n] = ch;
  text_[row][n + 1] = '\0';
  UpdateValue(row);
}

void StatData::AppendRaw(int row, char ch) {
  int n = TextLength(row);
  if (n <= kMaxText - 1) {
    text_[row][n] = ch;
    text_[row][n + 1] = '\0';
  }
  UpdateValue(row);
}

void StatData::RemoveLastChar(int row) {
  int n = TextLength(row);
  if (n == 0) return;
  text_[row][n - 1] = '\0';
  UpdateValue(row);
}

int StatData::RankOf(int row) const {
  int smaller = 0;
  const double v = value_[row];
  for (int r = 1; r <= kLastRow; ++r)
    if (IsData(r) && value_[r] < v) ++smaller;
  return 1 + smaller;
}

double StatData::ValueAtRank(int rank) const {
  for (int r = 1; r <= kLastRow; ++r)
    if (IsData(r) && RankOf(r) == rank) return value_[r];
  return -999.0;
}

namespace {
template <typename Check, typename Map>
bool Transform(StatData& column, double* values, Check ok, Map map) {
  for (int r = 1; r <= StatData::kLastRow; ++r)
    if (column.IsData(r) && !ok(values[r])) return false;
  for (int r = 1; r <= StatData::kLastRow; ++r)
    if (column.IsData(r)) values[r] = map(values[r]);
  return true;
}
}  // namespace

bool StatData::ToLog10() {
  return Transform(*this, value_, [](double v) { return v > 0.0; },
                   [](double v) { return std::log10(v); });
}

bool StatData::ToLn() {
  return Transform(*this, value_, [](double v) { return v > 0.0; },
                   [](double v) { return std::log(v); });
}

bool StatData::ToReciprocal() {
  return Transform(*this, value_, [](double v) { return v != 0.0; },
                   [](double v) { return 1.0 / v; });
}

}  // namespace dalvora
