// One sheet column: 301 cells of text (row 0 the label) with the number of each.
#pragma once

namespace dalvora {

class StatData {
 public:
  static constexpr int kRows = 301;       // row 0 is the label row
  static constexpr int kLastRow = 300;
  static constexpr int kMaxText = 19;     // bytes of text in a cell

  StatData();

  void ClearAll();
  char* CellText(int row) { return text_[row]; }
  const char* CellText(int row) const { return text_[row]; }
  int TextLength(int row) const;
  bool HasText(int row) const { return text_[row][0] != '\0'; }
  bool IsData(int row) const;
  double Value(int row) const { return value_[row]; }
  void SetValue(int row, double v) { value_[row] = v; }

  void UpdateValue(int row);
  void RecomputeValues();
  void ClearCell(int row) { text_[row][0] = '\0'; }
  // Stores text cut to 19 bytes and converts it; for readers of outside text.
  void SetText(int row, const char* text);

  void AppendTyped(int row, char ch);
  void AppendRaw(int row, char ch);
  void RemoveLastChar(int row);

  int RankOf(int row) const;
  double ValueAtRank(int rank) const;

  bool ToLog10();
  bool ToLn();
  bool ToReciprocal();

 private:
  char text_[kRows][kMaxText + 1];
  double value_[kRows];
};

}  // namespace dalvora
