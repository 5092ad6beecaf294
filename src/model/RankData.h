// Rank workspace: values dropped into numbered slots, asked for midranks and ties.
#pragma once

namespace dalvora {

// Ranks are computed from a sorted copy of the used values, kept until the
// next change; every answer equals that of scanning all slots for each query.
class RankData {
 public:
  static constexpr int kSlots = 1505;

  RankData();

  void Clear();
  void Set(double value, int slot);
  void Remove(int slot);

  double Value(int slot) const;
  double AbsValue(int slot) const;
  double Rank(int slot) const;
  double AbsRank(int slot) const;
  double ValueAtRank(double rank) const;
  double ValueAtAbsRank(double rank) const;
  int TieCount(int slot) const;
  int AbsTieCount(int slot) const;
  int TieCountAtRank(double rank) const;
  double TiePowerSum(int power) const;
  // The same sum over the tie groups of the absolute values.
  double AbsTiePowerSum(int power) const;
  int UsedCount() const;
  int PositiveCount() const;
  int NegativeCount() const;
  double PositiveAbsRankSum() const;
  double NegativeAbsRankSum() const;
  double RankSum(int first, int last) const;

 private:
  struct Sorted {
    double values[kSlots];
    int count = 0;
    bool valid = false;
  };
  static bool InRange(int slot) { return slot >= 0 && slot < kSlots; }
  static double Abs(double v) { return v > 0 ? v : -v; }
  const Sorted& Order(bool absolute) const;
  static double MidRank(const Sorted& s, double v);
  static int EqualCount(const Sorted& s, double v);
  static double PowerSum(const Sorted& s, int power);
  // Start index in s of the tie group whose midrank is exactly rank, or -1.
  static int GroupAtRank(const Sorted& s, double rank);
  void Invalidate() { plain_.valid = absolute_.valid = false; }

  double values_[kSlots];
  int used_[kSlots];
  mutable Sorted plain_;
  mutable Sorted absolute_;
};

}  // namespace dalvora
