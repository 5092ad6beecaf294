// Steel-Dwass and Steel: the pairwise rank statistic by hand, the adjusted p
// against independent integrals, the two commands' reports byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "NaiveIntegrals.h"
#include "ReportMatch.h"
#include "model/Cp932.h"
#include "stats/RankComparison.h"

namespace dalvora {
namespace {

TEST(PairRankZ, MidRanksAndTheTieCorrectedVarianceByHand) {
  const struct {
    const char* Name;
    std::vector<double> First, Second;
    double Z;
  } cases[] = {
      // Ranks 1 and 3 of 5: R 4, E 2 * 6 / 2 = 6, V = 2 * 3 / 12 * 6 = 3.
      {"no ties", {1, 3}, {2, 4, 5}, -2 / std::sqrt(3.0)},
      // 1 | 2 2 2 | 3 4 5: the first holds ranks 1, 3, 3: R 7, E 12, three tied
      // take 24 / (7 * 6) off N + 1 = 8: V = 3 * 4 / 12 * (8 - 4/7).
      {"a tie across the groups", {1, 2, 2}, {2, 3, 4, 5}, -5 / std::sqrt(8 - 4.0 / 7)},
      // Groups of 2 and 4 with one tie of two inside the larger: R 3 + 4 + 5 + 6
      // = 18, E 14, V = 4 * 2 / 12 * (7 - 6 / 30).
      {"a group of two values below", {3.1, 4, 4, 5.2}, {1, 2}, 4 / std::sqrt(2.0 / 3 * 6.8)},
      {"all equal", {2, 2}, {2, 2, 2}, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(PairRankZ(c.First, c.Second), c.Z, 1e-12) << c.Name;
}

// Columns 2, 3 and 5: a tie inside column 2 and one across columns 2 and 3,
// sizes 4, 5 and 2.
std::vector<GroupValues> Groups() {
  return {{2, Sj("対照群"), {3.1, 4.0, 4.0, 5.2}}, {3, "B", {6.0, 7.5, 4.0, 8.1, 9.0}}, {5, "", {1.0, 2.0}}};
}

TEST(SteelDwass, PairsAgainstTheRangeOfThreeNormalsIntegratedPlainly) {
  const RankComparisonResult r = ComputeSteelDwass(Groups());
  ASSERT_EQ(r.Pairs.size(), 3u);
  const std::vector<GroupValues> g = Groups();
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (int i = 0; i < 3; ++i) {
    const AdjustedPair& p = r.Pairs[i];
    EXPECT_EQ(p.First, g[pairs[i][0]].Col);
    EXPECT_EQ(p.Second, g[pairs[i][1]].Col);
    EXPECT_NEAR(p.Statistic, PairRankZ(g[pairs[i][0]].Values, g[pairs[i][1]].Values), 1e-15);
    EXPECT_NEAR(p.P,
                test::NaiveRangeTail(std::sqrt(2.0) * std::fabs(p.Statistic), 3,
                                     std::numeric_limits<double>::infinity()),
                1e-8)
        << i;
  }
  ResultText out;
  WriteSteelDwass(out, r);
  EXPECT_REPORT(out.View(),
                "<<< Steel-Dwassの方法 >>>\r\n"
                "選択された列\r\n"
                "第2列:対照群\r\n"
                "第3列:B\r\n"
                "第5列:\r\n"
                "\r\n"
                "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
                "\r\n"
                "第2列 v.s. 第3列:-\tz=-1.993\tp=0.1139\r\n"
                "第2列 v.s. 第5列:-\tz=1.879\tp=0.1449\r\n"
                "第3列 v.s. 第5列:-\tz=1.936\tp=0.1285\r\n"
                "\r\n");
}

TEST(Steel, TwoTreatmentsAgainstTheBivariateNormalOfTheRankSums) {
  // The control in the second column (5 values); treatments of 4 and 2:
  // correlation sqrt(4 / 10) sqrt(2 / 8) = sqrt(0.1).
  const RankComparisonResult r = ComputeSteel(Groups(), 1);
  EXPECT_EQ(r.Control, 3);
  ASSERT_EQ(r.Pairs.size(), 2u);
  const std::vector<GroupValues> g = Groups();
  EXPECT_NEAR(r.Pairs[0].Statistic, PairRankZ(g[0].Values, g[1].Values), 1e-15);
  EXPECT_NEAR(r.Pairs[1].Statistic, PairRankZ(g[2].Values, g[1].Values), 1e-15);
  for (const AdjustedPair& p : r.Pairs) {
    EXPECT_EQ(p.First, 3);
    EXPECT_NEAR(p.P, 1 - test::BivariateInside(std::fabs(p.Statistic), std::sqrt(0.1)), 1e-9);
  }
  // Equal sizes n: correlation n / (2n + 1), 4/9 for groups of 4.
  const RankComparisonResult equal =
      ComputeSteel({{1, "a", {1, 5, 6, 7}}, {2, "b", {2, 3, 3, 4}}, {4, "c", {8, 9, 10, 3}}}, 0);
  for (const AdjustedPair& p : equal.Pairs)
    EXPECT_NEAR(p.P, 1 - test::BivariateInside(std::fabs(p.Statistic), 4.0 / 9), 1e-9);
  EXPECT_EQ(equal.Pairs[1].Second, 4);

  ResultText out;
  WriteSteel(out, r);
  EXPECT_REPORT(out.View(),
                "<<< Steelの方法 >>>\r\n"
                "選択された列\r\n"
                "第2列:対照群\r\n"
                "第3列:B\r\n"
                "第5列:\r\n"
                "対照：第3列\r\n"
                "\r\n"
                "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
                "\r\n"
                "第3列 v.s. 第2列:-\tz=-1.993\tp=0.0880\r\n"
                "第3列 v.s. 第5列:-\tz=-1.936\tp=0.1000\r\n"
                "\r\n");
}

TEST(SteelDwass, ClearDifferencesAreMarkedAndTinyPPrintsAsBelow) {
  std::vector<GroupValues> g;
  for (int c = 0; c < 3; ++c) {
    GroupValues v{c + 1, "", {}};
    for (int i = 0; i < 25; ++i) v.Values.push_back(c * 100 + i);
    g.push_back(v);
  }
  const RankComparisonResult r = ComputeSteelDwass(g);
  ResultText out;
  WriteSteelDwass(out, r);
  // Complete separation of 25 and 25: z = (325 - 637.5) / sqrt(25 * 25 * 51 / 12).
  const double z = -312.5 / std::sqrt(25.0 * 25 * 51 / 12);
  EXPECT_NEAR(r.Pairs[0].Statistic, z, 1e-12);
  EXPECT_NE(std::string(Cp932ToUtf8(out.View())).find("第1列 v.s. 第2列:**\tz=-6.063\tp<0.0001\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace dalvora
