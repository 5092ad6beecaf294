// Reports whose marks rest on critical values that used to be stood in for:
// Tukey's with 7 or 9 means and at df 11, 37 and 150, where the tables hold no
// entry, and Bonferroni's at one degree of freedom. The stand-ins marked these
// pairs one step more significant than their exact p allows; each comment
// gives the pair's statistic and its exact p (for Tukey from the studentized
// range distribution at the actual k and df).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportMatch.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/CommandTable.h"
#include "stats/Analyses.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::SetCell;
using test::SetColumn;

const std::string kHeader = "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n" + std::string(89, '-') + "\r\n";
const std::string kLegend = "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n\r\n";

// Column col gets mean + d for each deviation d, labelled "G<col>".
void Group(Workbook& wb, int col, double mean, const std::vector<double>& deviations) {
  std::vector<double> values;
  for (double d : deviations) values.push_back(mean + d);
  SetColumn(wb, col, values);
  SetCell(wb, col, 0, "G" + std::to_string(col));
}

// `times` copies of the deviations one after the other.
std::vector<double> Repeat(const std::vector<double>& deviations, int times) {
  std::vector<double> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), deviations.begin(), deviations.end());
  return all;
}

// A one-way factorial analysis of the group means, each group mean + deviations.
std::string OneWayReport(const std::vector<double>& means, const std::vector<double>& deviations,
                         unsigned scheffe = 0, unsigned bonferroni = 0) {
  Workbook wb;
  for (size_t i = 0; i < means.size(); ++i) {
    const int col = static_cast<int>(i) + 1;
    Group(wb, col, means[i], deviations);
    wb.GroupFlags[col] = 1;
  }
  ScriptedHost host;
  host.OneWay = [=](OneWaySettings& s) {
    s.Compare = {1, scheffe, bonferroni};
    return true;
  };
  EXPECT_EQ(RunAnalysis(cmd::OneWayAnova, wb, host), Outcome::Reported);
  return std::string(wb.Results.View());
}

// A one-way factorial analysis of columns of any sizes, Bonferroni's method only.
std::string BonferroniReport(const std::vector<std::vector<double>>& groups) {
  Workbook wb;
  for (size_t i = 0; i < groups.size(); ++i) {
    const int col = static_cast<int>(i) + 1;
    Group(wb, col, 0, groups[i]);
    wb.GroupFlags[col] = 1;
  }
  ScriptedHost host;
  host.OneWay = [](OneWaySettings& s) {
    s.Compare = {0, 0, 1};
    return true;
  };
  EXPECT_EQ(RunAnalysis(cmd::OneWayAnova, wb, host), Outcome::Reported);
  return std::string(wb.Results.View());
}

// A two-way analysis with repetition over a 2 x 2 grid: A1B1, A2B1, A1B2,
// A2B2 in columns 1 to 4, each cell its mean + its deviations.
std::string TwoByTwoReport(const double (&means)[4], const std::vector<double> (&deviations)[4]) {
  Workbook wb;
  for (int c = 0; c < 4; ++c) Group(wb, c + 1, means[c], deviations[c]);
  wb.TwoFactorGrid[0][0] = 1;
  wb.TwoFactorGrid[1][0] = 2;
  wb.TwoFactorGrid[0][1] = 3;
  wb.TwoFactorGrid[1][1] = 4;
  ScriptedHost host;
  host.TwoWayRep = [](CompareSettings& s) {
    s = {1, 0, 0};
    return true;
  };
  EXPECT_EQ(RunAnalysis(cmd::TwoWayRep, wb, host), Outcome::Reported);
  return std::string(wb.Results.View());
}

TEST(TukeyOffTable, SevenMeans) {
  // Seven groups of 3 (mean - 1, mean, mean + 1): VE = 1 on 14 df, Tukey's df
  // 7 * (3 - 1) = 14, T = d sqrt 3. Q(7, 14) = 4.8290 and 6.0847; the k = 6
  // column gave 4.6385 and 5.8808.
  // G2 against G1, G4 to G7, d = 2.7: T = 4.6765, exact p = 0.0605 (was "*", now "-").
  // G3 against G1, G4 to G7, d = 3.45: T = 5.9756, exact p = 0.0115 (was "**", now "*").
  const std::string report = OneWayReport({10, 12.7, 13.45, 10, 10, 10, 10}, {-1, 0, 1});
  EXPECT_REPORT(report, "<<< 一元配置---Factorial >>>\r\n選択されたデータ\r\n第1列:G1\r\n第2列:G2\r\n第3列:G3\r\n第4列:G4\r\n"
                    "第5列:G5\r\n第6列:G6\r\n第7列:G7\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=55.368\t20\r\n因子間変動\tSA=41.368\t6\tVA=  6.89\tFA= 6.895**\tp=0.0014\r\n"
                    "誤差変動\tSE=14.000\t14\tVE= 1.000\r\n\r\n有意水準5%有意差あり 1%有意差あり\r\n\r\n[Tukeyの方法]\r\n" +
                    kLegend +
                    "第1列 v.s. 第2列:-\r\n第1列 v.s. 第3列:*\r\n第1列 v.s. 第4列:-\r\n第1列 v.s. 第5列:-\r\n"
                    "第1列 v.s. 第6列:-\r\n第1列 v.s. 第7列:-\r\n第2列 v.s. 第3列:-\r\n第2列 v.s. 第4列:-\r\n"
                    "第2列 v.s. 第5列:-\r\n第2列 v.s. 第6列:-\r\n第2列 v.s. 第7列:-\r\n第3列 v.s. 第4列:*\r\n"
                    "第3列 v.s. 第5列:*\r\n第3列 v.s. 第6列:*\r\n第3列 v.s. 第7列:*\r\n第4列 v.s. 第5列:-\r\n"
                    "第4列 v.s. 第6列:-\r\n第4列 v.s. 第7列:-\r\n第5列 v.s. 第6列:-\r\n第5列 v.s. 第7列:-\r\n"
                    "第6列 v.s. 第7列:-\r\n\r\n");
}

TEST(TukeyOffTable, NineMeans) {
  // Nine groups of 3: VE = 1 on 18 df, Tukey's df 9 * 2 = 18, T = d sqrt 3.
  // Q(9, 18) = 4.9552 and 6.0807; the k = 8 column gave 4.8243 and 5.9443.
  // G2 against G1, G4 to G9, d = 2.82: T = 4.8844, exact p = 0.0551 (was "*", now "-").
  // G3 against G1, G4 to G9, d = 3.47: T = 6.0102, exact p = 0.0111 (was "**", now "*").
  const std::string report = OneWayReport({10, 12.82, 13.47, 10, 10, 10, 10, 10, 10}, {-1, 0, 1});
  EXPECT_REPORT(report, "<<< 一元配置---Factorial >>>\r\n選択されたデータ\r\n第1列:G1\r\n第2列:G2\r\n第3列:G3\r\n第4列:G4\r\n"
                    "第5列:G5\r\n第6列:G6\r\n第7列:G7\r\n第8列:G8\r\n第9列:G9\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=64.792\t26\r\n因子間変動\tSA=46.792\t8\tVA=  5.85\tFA= 5.849**\tp=0.0009\r\n"
                    "誤差変動\tSE=18.000\t18\tVE= 1.000\r\n\r\n有意水準5%有意差あり 1%有意差あり\r\n\r\n[Tukeyの方法]\r\n" +
                    kLegend +
                    "第1列 v.s. 第2列:-\r\n第1列 v.s. 第3列:*\r\n第1列 v.s. 第4列:-\r\n第1列 v.s. 第5列:-\r\n"
                    "第1列 v.s. 第6列:-\r\n第1列 v.s. 第7列:-\r\n第1列 v.s. 第8列:-\r\n第1列 v.s. 第9列:-\r\n"
                    "第2列 v.s. 第3列:-\r\n第2列 v.s. 第4列:-\r\n第2列 v.s. 第5列:-\r\n第2列 v.s. 第6列:-\r\n"
                    "第2列 v.s. 第7列:-\r\n第2列 v.s. 第8列:-\r\n第2列 v.s. 第9列:-\r\n第3列 v.s. 第4列:*\r\n"
                    "第3列 v.s. 第5列:*\r\n第3列 v.s. 第6列:*\r\n第3列 v.s. 第7列:*\r\n第3列 v.s. 第8列:*\r\n"
                    "第3列 v.s. 第9列:*\r\n第4列 v.s. 第5列:-\r\n第4列 v.s. 第6列:-\r\n第4列 v.s. 第7列:-\r\n"
                    "第4列 v.s. 第8列:-\r\n第4列 v.s. 第9列:-\r\n第5列 v.s. 第6列:-\r\n第5列 v.s. 第7列:-\r\n"
                    "第5列 v.s. 第8列:-\r\n第5列 v.s. 第9列:-\r\n第6列 v.s. 第7列:-\r\n第6列 v.s. 第8列:-\r\n"
                    "第6列 v.s. 第9列:-\r\n第7列 v.s. 第8列:-\r\n第7列 v.s. 第9列:-\r\n第8列 v.s. 第9列:-\r\n\r\n");
}

TEST(TukeyOffTable, ElevenDegreesOfFreedom) {
  // Cells of 4, 4, 4 and 3 values with a strong interaction: the cells are
  // compared at dfE = 15 - 4 = 11 with Q(4, 11) = 4.2561 and 5.6208; row 12
  // gave 4.1987 and 5.5016. SE = 4 + 4 + 4 + 2 = 14, VE = 14 / 11; two cells of
  // 4: T = d / sqrt(VE / 4).
  // A1B1 v.s. A2B1, d = 2.38: T = 4.2193, exact p = 0.0522 (was "*", now "-").
  // A1B1 v.s. A1B2, d = 3.14: T = 5.5666, exact p = 0.0107 (was "**", now "*").
  const std::vector<double> four = {-1, -1, 1, 1}, three = {-1, 0, 1};
  const std::string report = TwoByTwoReport({10, 12.38, 13.14, 10}, {four, four, four, three});
  EXPECT_REPORT(report, "<<< 二元配置：繰り返しあり---Factorial >>>\r\n\r\n選択されたデータ\r\nA1-B1:第1列\r\nA2-B1:第2列\r\n"
                    "A1-B2:第3列\r\nA2-B2:第4列\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=43.193\t14\r\n因子間変動(A)\tSA= 0.533\t1\tVA= 0.533\tFA= 0.419\tp=0.5308\r\n"
                    "因子間変動(B)\tSB= 0.533\t1\tVB= 0.533\tFB= 0.419\tp=0.5308\r\n"
                    "交互作用(A*B)\tSAB=28.127\t1\tVAB=28.127\tFAB=22.099**\tp=0.0006\r\n"
                    "誤差変動\tSE=14.000\t11\tVE= 1.273\r\n\r\n有意水準5%：交互作用あり。\r\n\r\n[Tukeyの方法]\r\n" +
                    kLegend +
                    "第1列 v.s. 第2列:-\r\n第1列 v.s. 第3列:*\r\n第1列 v.s. 第4列:-\r\n第2列 v.s. 第3列:-\r\n"
                    "第2列 v.s. 第4列:-\r\n第3列 v.s. 第4列:*\r\n\r\n");
}

TEST(TukeyOffTable, ThirtySevenDegreesOfFreedom) {
  // Cells of 10 values (mean -1 five times, +1 five times) with additive
  // means: no interaction, pooled df 36 + 1 = 37, VE = 40 / 37. Levels of 20
  // values: T = d / sqrt(VE / 20). Q(2, 37) = 2.8655 and 3.8402; row 40 gave
  // 2.8582 and 3.8247.
  // A1 v.s. A2, d = 0.665: T = 2.8603, exact p = 0.0504 (was "*", now "-").
  // B1 v.s. B2, d = 0.891: T = 3.8323, exact p = 0.0101 (was "**", now "*").
  const std::vector<double> ten = Repeat({-1, 1}, 5);
  const std::string report = TwoByTwoReport({10, 10.665, 10.891, 11.556}, {ten, ten, ten, ten});
  EXPECT_REPORT(report, "<<< 二元配置：繰り返しあり---Factorial >>>\r\n\r\n選択されたデータ\r\nA1-B1:第1列\r\nA2-B1:第2列\r\n"
                    "A1-B2:第3列\r\nA2-B2:第4列\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=52.361\t39\r\n因子間変動(A)\tSA= 4.422\t1\tVA= 4.422\tFA= 3.980\tp=0.0537\r\n"
                    "因子間変動(B)\tSB= 7.939\t1\tVB= 7.939\tFB= 7.145*\tp=0.0112\r\n"
                    "交互作用(A*B)\tSAB= 0.000\t1\tVAB= 0.000\tFAB= 0.000\tp=1.0000\r\n"
                    "誤差変動\tSE=40.000\t36\tVE= 1.111\r\n\r\n有意水準5%：交互作用なし。\r\n\r\n交互作用を誤差項にプールします。\r\n\r\n"
                    "[Tukeyの方法]\r\n" +
                    kLegend +
                    "A1 v.s. A2:-\r\nB1 v.s. B2:*\r\n\r\n");
}

TEST(TukeyOffTable, OneHundredFiftyDegreesOfFreedom) {
  // Three groups of 51 (mean - 1, mean, mean + 1, 17 times): VE = 102 / 150,
  // Tukey's df 3 * 50 = 150, T = d / sqrt(VE / 51). Q(3, 150) = 3.3477 and
  // 4.1838; the infinity row gave 3.3145 and 4.1203. Scheffe and Bonferroni
  // are unchanged.
  // G1 v.s. G2, d = 0.385: T = 3.3342, exact p = 0.0512 (was "*", now "-").
  // G1 v.s. G3, d = 0.48: T = 4.1569, exact p = 0.0106 (was "**", now "*").
  const std::string report = OneWayReport({10, 10.385, 10.48}, Repeat({-1, 0, 1}, 17), 1, 1);
  EXPECT_REPORT(report, "<<< 一元配置---Factorial >>>\r\n選択されたデータ\r\n第1列:G1\r\n第2列:G2\r\n第3列:G3\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=108.590\t152\r\n因子間変動\tSA= 6.590\t2\tVA=  3.30\tFA= 4.846**\tp=0.0091\r\n"
                    "誤差変動\tSE=102.000\t150\tVE= 0.680\r\n\r\n有意水準5%有意差あり 1%有意差あり\r\n\r\n[Tukeyの方法]\r\n" +
                    kLegend +
                    "第1列 v.s. 第2列:-\r\n第1列 v.s. 第3列:*\r\n第2列 v.s. 第3列:-\r\n\r\n[Scheffeの方法]\r\n" +
                    kLegend +
                    "第1列 v.s. 第2列:-\r\n第1列 v.s. 第3列:*\r\n第2列 v.s. 第3列:-\r\n\r\n[Bonferroniの方法]\r\n" +
                    kLegend +
                    "第1列 v.s. 第2列:*\r\n第1列 v.s. 第3列:**\r\n第2列 v.s. 第3列:-\r\n\r\n");
}

TEST(BonferroniFewDf, OneDegreeOfFreedom) {
  // Groups 9.95 and 10.05, 20, 21.8: SE = 0.005 on N - k = 1 df. Three pairs:
  // the one-sided points at 0.05 / 3 and 0.01 / 3 with one df are 19.0810 and
  // 95.4865 (the expansion gave 17.4983 and 67.8494, whose tails are 0.0182
  // and 0.0047). G2 v.s. G3, d = 1.8: T = 1.8 / sqrt(2 * 0.005) = 18, one-sided
  // P(T > 18) = 1/2 - atan(18) / pi = 0.01767, times 3 pairs p = 0.0530 (was
  // "*", now "-"). G1 against G2 and G3: T = 115.5 and 136.3, "**" either way.
  const std::string report = BonferroniReport({{9.95, 10.05}, {20}, {21.8}});
  EXPECT_REPORT(report, "<<< 一元配置---Factorial >>>\r\n選択されたデータ\r\n第1列:G1\r\n第2列:G2\r\n第3列:G3\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=120.435\t3\r\n因子間変動\tSA=120.430\t2\tVA= 60.22\tFA=12043.000**\tp=0.0064\r\n"
                    "誤差変動\tSE= 0.005\t1\tVE= 0.005\r\n\r\n有意水準5%有意差あり 1%有意差あり\r\n\r\n"
                    "[Bonferroniの方法]\r\n" +
                    kLegend + "第1列 v.s. 第2列:**\r\n第1列 v.s. 第3列:**\r\n第2列 v.s. 第3列:-\r\n\r\n");
}

}  // namespace
}  // namespace dalvora
