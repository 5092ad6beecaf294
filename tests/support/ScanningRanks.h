// The rank workspace done the plain way: every query scans every slot. Kept
// as the reference the sorted workspace is checked and measured against.
#pragma once
#include <cmath>

namespace dalvora::test {

// Values sit in numbered slots, each with a flag that says whether it counts. No order or count is
// stored, so Set and Remove have nothing to update, and each query works from the slots as they
// are.
class ScanningRanks {
 public:
  static constexpr int kSlots = 1505;
  ScanningRanks() {
    for (int i = 0; i < kSlots; ++i) values_[i] = 0, used_[i] = 0;
  }
  void Set(double v, int slot) {
    if (slot >= 0 && slot < kSlots) values_[slot] = v, used_[slot] = 1;
  }
  void Remove(int slot) {
    // Clears the flag alone; the old value stays in its slot and the queries that test the flag
    // pass over it.
    if (slot >= 0 && slot < kSlots) used_[slot] = 0;
  }
  int UsedCount() const {
    int n = 0;
    for (int u : used_) n += u ? 1 : 0;
    return n;
  }
  double Rank(int slot) const { return Mid(slot, false); }
  double AbsRank(int slot) const { return Mid(slot, true); }
  int TieCount(int slot) const { return Ties(slot, false); }
  int AbsTieCount(int slot) const { return Ties(slot, true); }
  // Comparing doubles with == works here because mid-ranks are whole or half numbers, which a
  // double holds exactly. Each candidate slot costs a full scan in Rank.
  double ValueAtRank(double r) const {
    for (int i = 0; i < kSlots; ++i)
      if (used_[i] && Rank(i) == r) return values_[i];
    return -999.0;
  }
  double ValueAtAbsRank(double r) const {
    for (int i = 0; i < kSlots; ++i)
      if (used_[i] && AbsRank(i) == r) return values_[i];
    return -999.0;
  }
  int TieCountAtRank(double r) const {
    int first = -1;
    for (int i = 0; i < kSlots && first < 0; ++i)
      if (used_[i] && Rank(i) == r) first = i;
    // Slots with equal values share one rank, so the first slot found speaks for the whole group;
    // a rank that nobody holds gives 0.
    return first < 0 ? 0 : TieCount(first);
  }
  int AbsTieCountAtRank(double r) const {
    int first = -1;
    for (int i = 0; i < kSlots && first < 0; ++i)
      if (used_[i] && AbsRank(i) == r) first = i;
    return first < 0 ? 0 : AbsTieCount(first);
  }
  // The half-step walk 1, 1.5, ..., n.
  double TiePowerSum(int p) const {
    const int n = UsedCount();
    double sum = 0;
    // Mid-ranks fall on whole or half steps, so each tie group is met once. Values 1, 2, 2 have
    // ranks 1, 2.5, 2.5, and for p = 3 the sum is 1 + 8 = 9; steps that no slot holds add 0 when p
    // is positive.
    for (double d = 1.0; d <= n; d += 0.5) sum += std::pow(TieCountAtRank(d), p);
    return sum;
  }
  double AbsTiePowerSum(int p) const {
    const int n = UsedCount();
    double sum = 0;
    for (double d = 1.0; d <= n; d += 0.5) sum += std::pow(AbsTieCountAtRank(d), p);
    return sum;
  }
  int PositiveCount() const { return Count(1); }
  int NegativeCount() const { return Count(-1); }
  double PositiveAbsRankSum() const { return SignedSum(1); }
  double NegativeAbsRankSum() const { return SignedSum(-1); }
  double RankSum(int a, int b) const {
    double s = 0;
    for (int i = a; i <= b; ++i)
      if (i >= 0 && i < kSlots && used_[i]) s += Rank(i);
    return s;
  }

 private:
  static double Abs(double v) { return v > 0 ? v : -v; }
  double Key(int i, bool absolute) const { return absolute ? Abs(values_[i]) : values_[i]; }
  // Checks the range but not the flag of slot, so the loops that call it test used_ first.
  double Mid(int slot, bool absolute) const {
    if (slot < 0 || slot >= kSlots) return -999.0;
    const double v = Key(slot, absolute);
    // Doubles, so that half ranks survive the division below: in 3, 5, 5, 9 the value 5 has one
    // smaller and two equal, giving 1 + 1 + 0.5 = 2.5.
    double smaller = 0, equal = 0;
    for (int i = 0; i < kSlots; ++i) {
      if (!used_[i]) continue;
      if (Key(i, absolute) < v) smaller += 1;
      if (Key(i, absolute) == v) equal += 1;
    }
    return 1.0 + smaller + (equal - 1) / 2;
  }
  int Ties(int slot, bool absolute) const {
    if (slot < 0 || slot >= kSlots || !used_[slot]) return -999;
    int n = 0;
    for (int i = 0; i < kSlots; ++i)
      if (used_[i] && Key(i, absolute) == Key(slot, absolute)) ++n;
    return n;
  }
  // Zeros count as neither positive nor negative.
  int Count(int sign) const {
    int n = 0;
    for (int i = 0; i < kSlots; ++i)
      if (used_[i] && (sign > 0 ? values_[i] > 0 : values_[i] < 0)) ++n;
    return n;
  }
  double SignedSum(int sign) const {
    double s = 0;
    for (int i = 0; i < kSlots; ++i)
      if (used_[i] && (sign > 0 ? values_[i] > 0 : values_[i] < 0)) s += AbsRank(i);
    return s;
  }
  double values_[kSlots];
  int used_[kSlots];
};

}  // namespace dalvora::test
