#include <gtest/gtest.h>

#include <random>

#include "ScanningRanks.h"
#include "model/RankData.h"

namespace dalvora {
namespace {

TEST(RankData, EmptyAndSingle) {
  RankData r;
  EXPECT_EQ(r.UsedCount(), 0);
  EXPECT_EQ(r.TiePowerSum(3), 0.0);
  EXPECT_EQ(r.RankSum(0, 1504), 0.0);
  EXPECT_EQ(r.PositiveAbsRankSum(), 0.0);
  EXPECT_EQ(r.NegativeAbsRankSum(), 0.0);
  r.Set(4.5, 10);
  EXPECT_EQ(r.Rank(10), 1.0);
  EXPECT_EQ(r.TiePowerSum(3), 1.0);
}

TEST(RankData, MidranksAndTieGroups) {
  RankData r;
  const double values[] = {5, 3, 5, 1};
  for (int i = 0; i < 4; ++i) r.Set(values[i], i);
  EXPECT_EQ(r.Rank(0), 3.5);
  EXPECT_EQ(r.Rank(1), 2.0);
  EXPECT_EQ(r.Rank(2), 3.5);
  EXPECT_EQ(r.Rank(3), 1.0);

  RankData three;
  for (int i = 0; i < 3; ++i) three.Set(2, i);
  EXPECT_EQ(three.Rank(1), 2.0);
  EXPECT_EQ(three.TieCountAtRank(2), 3);
  EXPECT_EQ(three.TiePowerSum(3), 27.0);
  EXPECT_EQ(three.TiePowerSum(1), 3.0);

  RankData two;
  two.Set(7, 0);
  two.Set(7, 1);
  EXPECT_EQ(two.Rank(0), 1.5);
  EXPECT_EQ(two.TiePowerSum(3), 8.0);
  EXPECT_EQ(two.TieCountAtRank(1.0), 0);
}

TEST(RankData, AbsoluteRanksAndSignedSums) {
  RankData r;
  const double values[] = {-3, 1, 3, -0.5};
  for (int i = 0; i < 4; ++i) r.Set(values[i], i);
  EXPECT_EQ(r.AbsRank(0), 3.5);
  EXPECT_EQ(r.AbsRank(1), 2.0);
  EXPECT_EQ(r.AbsRank(2), 3.5);
  EXPECT_EQ(r.AbsRank(3), 1.0);
  EXPECT_EQ(r.PositiveAbsRankSum(), 5.5);
  EXPECT_EQ(r.NegativeAbsRankSum(), 4.5);
  EXPECT_EQ(r.ValueAtAbsRank(3.5), -3.0);
  EXPECT_EQ(r.AbsTieCount(2), 2);
  EXPECT_EQ(r.TieCount(2), 1);
  EXPECT_EQ(r.AbsTiePowerSum(3), 10.0);  // groups 2, 1, 1
  EXPECT_EQ(r.TiePowerSum(3), 4.0);
}

TEST(RankData, SlotsOutsideTheWorkspace) {
  RankData r;
  r.Set(1, 1505);
  r.Set(1, -1);
  EXPECT_EQ(r.UsedCount(), 0);
  EXPECT_EQ(r.Value(1505), -999.0);
  EXPECT_EQ(r.Rank(-1), -999.0);
  EXPECT_EQ(r.TieCount(2000), -999);
  EXPECT_EQ(r.Value(3), -999.0);  // empty slot
  r.Set(8, 7);
  r.Set(2, 300);
  EXPECT_EQ(r.RankSum(0, 10), 2.0);
  EXPECT_EQ(r.RankSum(-5, 2000), 3.0);
  EXPECT_EQ(r.RankSum(10, 0), 0.0);
  r.Remove(300);
  EXPECT_EQ(r.Rank(7), 1.0);
}

// The sorted workspace must answer exactly as scanning every slot for every
// query does, whatever the slots, gaps and ties.
TEST(RankData, AgreesWithScanningOnRandomDataWithTiesAndGaps) {
  std::mt19937 gen(20261220);
  for (int round = 0; round < 12; ++round) {
    RankData fast;
    test::ScanningRanks slow;
    const int used = std::uniform_int_distribution<int>(0, 80)(gen);
    const int distinct = std::uniform_int_distribution<int>(1, 12)(gen);
    std::uniform_int_distribution<int> slot(0, RankData::kSlots - 1);
    std::uniform_int_distribution<int> value(-distinct, distinct);
    for (int i = 0; i < used; ++i) {
      int s = slot(gen);
      double v = value(gen) * 0.5;
      fast.Set(v, s);
      slow.Set(v, s);
      if (i % 17 == 0) {
        fast.Remove(s / 2);
        slow.Remove(s / 2);
      }
    }
    ASSERT_EQ(fast.UsedCount(), slow.UsedCount());
    for (int s = 0; s < RankData::kSlots; ++s) {
      ASSERT_EQ(fast.Rank(s), slow.Rank(s)) << s;
      ASSERT_EQ(fast.AbsRank(s), slow.AbsRank(s)) << s;
      ASSERT_EQ(fast.TieCount(s), slow.TieCount(s)) << s;
      ASSERT_EQ(fast.AbsTieCount(s), slow.AbsTieCount(s)) << s;
    }
    for (double d = 0.5; d <= slow.UsedCount() + 1; d += 0.5) {
      ASSERT_EQ(fast.ValueAtRank(d), slow.ValueAtRank(d)) << d;
      ASSERT_EQ(fast.ValueAtAbsRank(d), slow.ValueAtAbsRank(d)) << d;
      ASSERT_EQ(fast.TieCountAtRank(d), slow.TieCountAtRank(d)) << d;
    }
    for (int p : {1, 2, 3}) {
      ASSERT_EQ(fast.TiePowerSum(p), slow.TiePowerSum(p));
      ASSERT_EQ(fast.AbsTiePowerSum(p), slow.AbsTiePowerSum(p));
    }
    ASSERT_EQ(fast.PositiveAbsRankSum(), slow.PositiveAbsRankSum());
    ASSERT_EQ(fast.NegativeAbsRankSum(), slow.NegativeAbsRankSum());
    ASSERT_EQ(fast.PositiveCount(), slow.PositiveCount());
    ASSERT_EQ(fast.NegativeCount(), slow.NegativeCount());
    ASSERT_EQ(fast.RankSum(0, 700), slow.RankSum(0, 700));
    ASSERT_EQ(fast.RankSum(300, 1504), slow.RankSum(300, 1504));
  }
}

}  // namespace
}  // namespace dalvora
