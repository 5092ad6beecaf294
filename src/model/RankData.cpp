#include "model/RankData.h"

#include <algorithm>
#include <cmath>

namespace dalvora {

RankData::RankData() {
  for (double& v : values_) v = 0.0;
  Clear();
}

void RankData::Clear() {
  for (int& u : used_) u = 0;
  Invalidate();
}

void RankData::Set(double value, int slot) {
  if (!InRange(slot)) return;
  values_[slot] = value;
  used_[slot] = 1;
  Invalidate();
}

void RankData::Remove(int slot) {
  if (!InRange(slot)) return;
  used_[slot] = 0;
  Invalidate();
}

double RankData::Value(int slot) const {
  if (!InRange(slot) || !used_[slot]) return -999.0;
  return values_[slot];
}

double RankData::AbsValue(int slot) const {
  if (!InRange(slot) || !used_[slot]) return -999.0;
  return Abs(values_[slot]);
}

const RankData::Sorted& RankData::Order(bool absolute) const {
  Sorted& s = absolute ? absolute_ : plain_;
  if (!s.valid) {
    s.count = 0;
    for (int i = 0; i < kSlots; ++i)
      if (used_[i]) s.values[s.count++] = absolute ? Abs(values_[i]) : values_[i];
    std::sort(s.values, s.values + s.count);
    s.valid = true;
  }
  return s;
}

double RankData::MidRank(const Sorted& s, double v) {
  const double* lower = std::lower_bound(s.values, s.values + s.count, v);
  const double* upper = std::upper_bound(lower, s.values + s.count, v);
  double smaller = static_cast<double>(lower - s.values);
  double equal = static_cast<double>(upper - lower);
  return 1.0 + smaller + (equal - 1.0) / 2.0;
}

int RankData::EqualCount(const Sorted& s, double v) {
  auto range = std::equal_range(s.values, s.values + s.count, v);
  return static_cast<int>(range.second - range.first);
}

double RankData::Rank(int slot) const {
  if (!InRange(slot)) return -999.0;
  // An empty slot keeps its stale value, and scanning ranks it like any other.
  return MidRank(Order(false), values_[slot]);
}

double RankData::AbsRank(int slot) const {
  if (!InRange(slot)) return -999.0;
  return MidRank(Order(true), Abs(values_[slot]));
}

int RankData::GroupAtRank(const Sorted& s, double rank) {
  int i = 0;
  while (i < s.count) {
    int j = i + 1;
    while (j < s.count && s.values[j] == s.values[i]) ++j;
    double mid = 1.0 + i + (static_cast<double>(j - i) - 1.0) / 2.0;
    if (mid == rank) return i;
    if (mid > rank) return -1;
    i = j;
  }
  return -1;
}

double RankData::ValueAtRank(double rank) const {
  const Sorted& s = Order(false);
  int g = GroupAtRank(s, rank);
  if (g < 0) return -999.0;
  for (int i = 0; i < kSlots; ++i)
    if (used_[i] && values_[i] == s.values[g]) return values_[i];
  return -999.0;
}

double RankData::ValueAtAbsRank(double rank) const {
  const Sorted& s = Order(true);
  int g = GroupAtRank(s, rank);
  if (g < 0) return -999.0;
  for (int i = 0; i < kSlots; ++i)
    if (used_[i] && Abs(values_[i]) == s.values[g]) return values_[i];
  return -999.0;
}

int RankData::TieCount(int slot) const {
  if (!InRange(slot) || !used_[slot]) return -999;
  return EqualCount(Order(false), values_[slot]);
}

int RankData::AbsTieCount(int slot) const {
  if (!InRange(slot) || !used_[slot]) return -999;
  return EqualCount(Order(true), Abs(values_[slot]));
}

int RankData::TieCountAtRank(double rank) const {
  const Sorted& s = Order(false);
  int g = GroupAtRank(s, rank);
  if (g < 0) return 0;
  return EqualCount(s, s.values[g]);
}

// Every tie group's midrank lies on the half-step grid 1, 1.5, ..., n and
// distinct values have distinct midranks, so walking the grid visits each group
// once, in increasing order: the sum is that of t^p over the groups.
double RankData::PowerSum(const Sorted& s, int power) {
  double sum = 0.0;
  int i = 0;
  while (i < s.count) {
    int j = i + 1;
    while (j < s.count && s.values[j] == s.values[i]) ++j;
    sum += std::pow(static_cast<double>(j - i), static_cast<double>(power));
    i = j;
  }
  return sum;
}

double RankData::TiePowerSum(int power) const { return PowerSum(Order(false), power); }
double RankData::AbsTiePowerSum(int power) const { return PowerSum(Order(true), power); }

int RankData::UsedCount() const {
  int n = 0;
  for (int u : used_)
    if (u) ++n;
  return n;
}

int RankData::PositiveCount() const {
  int n = 0;
  for (int i = 0; i < kSlots; ++i)
    if (used_[i] && values_[i] > 0) ++n;
  return n;
}

int RankData::NegativeCount() const {
  int n = 0;
  for (int i = 0; i < kSlots; ++i)
    if (used_[i] && values_[i] < 0) ++n;
  return n;
}

double RankData::PositiveAbsRankSum() const {
  double sum = 0.0;
  for (int i = 0; i < kSlots; ++i)
    if (used_[i] && values_[i] > 0) sum += AbsRank(i);
  return sum;
}

double RankData::NegativeAbsRankSum() const {
  double sum = 0.0;
  for (int i = 0; i < kSlots; ++i)
    if (used_[i] && values_[i] < 0) sum += AbsRank(i);
  return sum;
}

double RankData::RankSum(int first, int last) const {
  double sum = 0.0;
  for (int i = std::max(first, 0); i <= last && i < kSlots; ++i)
    if (used_[i]) sum += Rank(i);
  return sum;
}

}  // namespace dalvora
