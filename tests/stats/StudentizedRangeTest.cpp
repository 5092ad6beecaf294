// The studentized range tables and the distribution behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "stats/StudentizedRange.h"

namespace dalvora {
namespace {

constexpr double pi = 3.14159265358979323846;

TEST(StudentizedRangeTable, LookupRules) {
  struct Case {
    double Alpha;
    int K, Df;
    double Expected;
  };
  const Case cases[] = {
      {0.05, 2, 1, 17.9693},   {0.05, 10, 1, 49.0710},  {0.01, 3, 1, 135.0407},
      {0.05, 4, 10, 4.3266},   {0.01, 10, 10, 7.2133},
      {0.05, 7, 10, 4.9120},   // k = 7 reads the k = 6 column
      {0.05, 9, 10, 5.3042},   // k = 9 reads the k = 8 column
      {0.01, 9, 10, 6.8749},
      {0.05, 2, 11, 3.0813},   // df 11 reads row 12
      {0.05, 2, 12, 3.0813},   {0.01, 5, 21, 5.1684},   // 21 reads row 24
      {0.05, 3, 120, 3.3561},
      {0.05, 2, 150, 2.7718},  // above 120: infinity
      {0.05, 5, 0, 3.8577},    // 0 and below: infinity
      {0.01, 8, -3, 4.9872},   {0.01, 6, 1000, 4.7570},
      {0.05, 1, 10, -999},     {0.05, 11, 10, -999},     {0.01, 0, 5, -999},
      {0.10, 3, 10, -999},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StudentizedRangeTable(c.Alpha, c.K, c.Df), c.Expected)
        << "alpha " << c.Alpha << " k " << c.K << " df " << c.Df;
}

// Every tabulated point is the distribution's upper point to four decimals.
TEST(StudentizedRange, DistributionReproducesEveryTableEntry) {
  const int ks[] = {2, 3, 4, 5, 6, 8, 10};
  const int dfs[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 24, 30, 40, 60, 120, 0};
  for (double alpha : {0.05, 0.01})
    for (int df : dfs)
      for (int k : ks) {
        const double table = StudentizedRangeTable(alpha, k, df);
        const double point = StudentizedRangeUpperPoint(alpha, k, df);
        EXPECT_NEAR(point, table, 0.0000501 + 1e-7 * table) << "alpha " << alpha << " k " << k << " df " << df;
        // Rounded to four decimals it is the entry itself.
        EXPECT_EQ(std::round(point * 1e4) / 1e4, table) << "alpha " << alpha << " k " << k << " df " << df;
      }
}

TEST(StudentizedRange, TwoMeansAreTheTwoSidedT) {
  // The range of two normals over s is sqrt 2 |t|. df 1: t = tan(pi (1 - a) / 2);
  // df 2: P(|T| > t) = 1 - t / sqrt(2 + t^2); df infinity: P = erfc(q / 2).
  for (double a : {0.05, 0.01, 0.2}) {
    const double t1 = std::tan(pi * (1 - a) / 2);
    EXPECT_NEAR(StudentizedRangeUpperPoint(a, 2, 1), std::sqrt(2.0) * t1, 2e-6 * t1) << a;
    const double t2 = (1 - a) * std::sqrt(2 / (1 - (1 - a) * (1 - a)));
    EXPECT_NEAR(StudentizedRangeUpperPoint(a, 2, 2), std::sqrt(2.0) * t2, 1e-6 * t2) << a;
  }
  for (double q : {0.5, 2.0, 3.5})
    EXPECT_NEAR(StudentizedRangeUpperTail(q, 2, 0), std::erfc(q / 2), 1e-10) << q;
}

// The point comes within c / df of the infinity row's, c below 20; the
// integration keeps that up to the largest df an int holds, where the
// density's constant and exponent, each near df / 2, cancel.
TEST(StudentizedRange, HugeDfMeetsTheInfinityRow) {
  for (int k : {2, 7, 10})
    for (double alpha : {0.05, 0.01}) {
      const double infinity = StudentizedRangeUpperPoint(alpha, k, 0);
      for (int df : {100000000, 1000000000, 2147483647})
        EXPECT_NEAR(StudentizedRangeUpperPoint(alpha, k, df), infinity, 1e-6)
            << "alpha " << alpha << " k " << k << " df " << df;
    }
}

TEST(StudentizedRange, TailIsAProbabilityFallingWithQ) {
  EXPECT_EQ(StudentizedRangeUpperTail(0, 5, 10), 1);
  double last = 1;
  for (double q = 0.5; q < 12; q += 0.5) {
    const double t = StudentizedRangeUpperTail(q, 12, 8);
    EXPECT_LE(t, last);
    EXPECT_GE(t, 0);
    last = t;
  }
  EXPECT_LT(last, 0.002);
  EXPECT_EQ(StudentizedRangeUpperPoint(0.05, 1, 10), -999);
  EXPECT_EQ(StudentizedRangeUpperPoint(0, 3, 10), -999);
  EXPECT_EQ(StudentizedRangeUpperPoint(1, 3, 10), -999);
}

TEST(TukeyCriticalValue, TableWhereItHoldsKAndDfAndTheDistributionElsewhere) {
  EXPECT_EQ(TukeyCriticalValue(0.05, 6, 12), 4.7502);
  EXPECT_EQ(TukeyCriticalValue(0.01, 10, 120), 5.2992);
  // Off the tables' columns and rows the point is the distribution's, never a
  // neighbouring entry, which would stand in on the liberal side: k 7 with df
  // 11 lies between Q(6, 12) and Q(8, 10); published (Harter, two decimals) 5.03.
  const struct {
    double Alpha;
    int K, Df;
  } computed[] = {{0.05, 7, 11}, {0.01, 9, 10}, {0.05, 2, 11}, {0.01, 5, 37}, {0.05, 3, 150}, {0.01, 8, 121}};
  for (const auto& c : computed)
    EXPECT_NEAR(TukeyCriticalValue(c.Alpha, c.K, c.Df), StudentizedRangeUpperPoint(c.Alpha, c.K, c.Df), 1e-9)
        << "alpha " << c.Alpha << " k " << c.K << " df " << c.Df;
  EXPECT_NEAR(TukeyCriticalValue(0.05, 7, 11), 5.03, 0.005);
  EXPECT_GT(TukeyCriticalValue(0.05, 7, 11), StudentizedRangeTable(0.05, 6, 12));
  EXPECT_LT(TukeyCriticalValue(0.05, 7, 11), StudentizedRangeTable(0.05, 8, 10));
  EXPECT_GT(TukeyCriticalValue(0.05, 3, 150), StudentizedRangeTable(0.05, 3, 0));
  // A df of 0 or less still reads the infinity row; k outside 2 to 10 and
  // below 2 keeps its out-of-range result.
  EXPECT_EQ(TukeyCriticalValue(0.05, 7, 0), 4.0301);
  EXPECT_EQ(TukeyCriticalValue(0.05, 1, 10), -999);
  EXPECT_EQ(TukeyCriticalValue(0.01, 1, 11), -999);
}

// The stored points are the computed ones to the last bit (a report prints
// comparisons against them): every df of the common k = 3, a stride through
// the rest of the grid that meets every k and df class, and its corners.
TEST(TukeyCriticalValue, StoredPointsAreTheComputedOnes) {
  auto same = [](double alpha, int k, int df) {
    EXPECT_EQ(TukeyCriticalValue(alpha, k, df), TukeyCriticalValueComputed(alpha, k, df))
        << "alpha " << alpha << " k " << k << " df " << df;
  };
  int n = 0;
  for (double alpha : {0.05, 0.01})
    for (int k = 2; k <= 10; ++k)
      for (int df = 1; df <= 300; ++df, ++n)
        if (k == 3 || n % 23 == 0 || df == 1 || df == 300 || df == 121) same(alpha, k, df);
  // Past the stored grid the point is computed as before.
  EXPECT_NEAR(TukeyCriticalValue(0.05, 3, 301), TukeyCriticalValue(0.05, 3, 300), 1e-4);
  EXPECT_NEAR(TukeyCriticalValue(0.05, 11, 300), TukeyCriticalValue(0.05, 10, 300), 0.1);
  EXPECT_NEAR(TukeyCriticalValue(0.10, 3, 27), 3.0, 0.1);
}

TEST(StudentizedRangeTable, TabulatedAreTheColumnsAndFiniteRows) {
  EXPECT_TRUE(StudentizedRangeTabulated(2, 1));
  EXPECT_TRUE(StudentizedRangeTabulated(10, 120));
  EXPECT_TRUE(StudentizedRangeTabulated(8, 24));
  EXPECT_FALSE(StudentizedRangeTabulated(7, 10));
  EXPECT_FALSE(StudentizedRangeTabulated(9, 12));
  EXPECT_FALSE(StudentizedRangeTabulated(4, 11));
  EXPECT_FALSE(StudentizedRangeTabulated(4, 121));
  EXPECT_FALSE(StudentizedRangeTabulated(4, 0));
  EXPECT_FALSE(StudentizedRangeTabulated(11, 10));
  EXPECT_FALSE(StudentizedRangeTabulated(1, 10));
}

TEST(TukeyCriticalValue, TablesUpToTenMeansAndTheDistributionBeyond) {
  // Published upper 5 % points (Harter's tables, two decimals): k = 20 with
  // df 30 is 5.47, with df infinity 5.01; k = 11 with df 10 is 5.72.
  EXPECT_NEAR(TukeyCriticalValue(0.05, 20, 30), 5.47, 0.006);
  EXPECT_NEAR(TukeyCriticalValue(0.05, 20, 0), 5.01, 0.006);
  EXPECT_NEAR(TukeyCriticalValue(0.05, 11, 10), 5.72, 0.006);
  // Beyond ten means the value keeps growing with k and shrinking with df.
  EXPECT_GT(TukeyCriticalValue(0.05, 11, 10), StudentizedRangeTable(0.05, 10, 10));
  EXPECT_GT(TukeyCriticalValue(0.01, 12, 20), TukeyCriticalValue(0.05, 12, 20));
  EXPECT_GT(TukeyCriticalValue(0.05, 12, 20), TukeyCriticalValue(0.05, 12, 60));
}

}  // namespace
}  // namespace dalvora
