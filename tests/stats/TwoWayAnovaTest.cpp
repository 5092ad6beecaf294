// Two-way analyses of variance. Sums of squares are checked against the
// deviation forms computed here (residuals x - row - column + grand without
// repetition; cell means about the marginal means, weighted by the harmonic
// mean of the cell sizes, with repetition).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReportMatch.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "stats/Analyses.h"
#include "stats/TwoWayAnova.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::Sheet;

// The heading and its 89-dash rule are the same for both analyses, with and without repetition. A
// change of the layout has to fit both reports.
const std::string kHeader = "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n" + std::string(89, '-') + "\r\n";
// Stands under the title of each comparison section, so it appears once for every ticked method.
const std::string kLegend = "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n\r\n";

// Arguments run column before row for both corners, and both corners belong to the selection: 2,
// 2, 4, 5 covers three columns and four rows.
void Select(Workbook& wb, int c1, int r1, int c2, int r2) {
  wb.CurrentCol = c1;
  wb.CurrentRow = r1;
  wb.SelEndCol = c2;
  wb.SelEndRow = r2;
}

// Builds the scripted answer to the comparison dialog: it fills in the three methods and returns
// true for OK. The flags are copied into the function, but the counter is kept as a pointer, so it
// must live as long as the host may call it.
std::function<bool(CompareSettings&)> Tick(unsigned t, unsigned s, unsigned b, int* calls = nullptr) {
  return [=](CompareSettings& c) {
    if (calls) ++*calls;
    c.Tukey = t;
    c.Scheffe = s;
    c.Bonferroni = b;
    return true;
  };
}

TEST(TwoWayAnovaNoRep, RowComparisonsThenTheColumnNoComparisonLine) {
  // Rows 1 2 2 / 3 3 5 / 5 6 6 / 2 3 2: row means 5/3, 11/3, 17/3, 7/3,
  // column means 2.75, 3.5, 3.75. SR = 28 on 3 df, SC = 2.1667 on 2 df,
  // SE = 2.5 on 6 df. Tukey: Q(4, 6) sqrt(VE / 3) = 1.8245 and 2.6212.
  // The range is C2R2-C4R5; the 9 in C2R1 lies outside it.
  auto wb = Sheet({{""}, {"", "9", "1", "3", "5", "2"}, {"", "", "2", "3", "6", "3"}, {"", "", "2", "5", "6", "2"}});
  Select(*wb, 2, 2, 4, 5);
  ScriptedHost host;
  host.TwoWayNoRep = Tick(1, 1, 1);
  ASSERT_EQ(RunAnalysis(cmd::TwoWayNoRep, *wb, host), Outcome::Reported);
  // Pairs are named by sheet row, 2 to 5, not by position in the selection. By the Tukey limits,
  // rows 2 and 3 differ by 2, between 1.8245 and 2.6212, and get one star, while rows 2 and 4
  // differ by 4 and get two. All three methods reach the same verdicts on this data.
  const std::string rows = "第2行 v.s. 第3行：*\r\n第2行 v.s. 第4行：**\r\n第2行 v.s. 第5行：-\r\n"
                           "第3行 v.s. 第4行：*\r\n第3行 v.s. 第5行：-\r\n第4行 v.s. 第5行：**\r\n\r\n";
  // The report calls the row factor A and the column factor B, while the result fields are SR and
  // SC. Columns have p = 0.1537, so one sentence replaces their three comparison sections.
  EXPECT_REPORT(wb->Results.View(),
                "<<< 二元配置 >>>\r\n選択されたセル範囲C2R2-C4R5\r\n\r\n" + kHeader +
                    "全体変動\tS=32.667\t11\r\n"
                    "因子間変動(行)\tSA=28.000\t3\tVA= 9.333\tFA=22.400**\tp=0.0012\r\n"
                    "因子間変動(列)\tSB= 2.167\t2\tVB= 1.083\tFB= 2.600\tp=0.1537\r\n"
                    "誤差変動\tSE= 2.500\t6\tVE= 0.417\r\n\r\n"
                    "[Tukeyの方法：行方向の因子]\r\n" + kLegend + rows +
                    "[Scheffeの方法：行方向の因子]\r\n" + kLegend + rows +
                    "[Bonferroniの方法：行方向の因子]\r\n" + kLegend + rows +
                    "列方向の因子間に有意水準５％で有意差がないため、多重比較はおこないません。\r\n\r\n");
  // The settings ticked in the dialog are read back from the workbook's options after the run.
  // Without Tukey among them there would be no RowComparisons[0] to check below.
  const NoRepResult r = ComputeNoRep(GatherSelection(*wb), wb->Options.TwoWayNoRep);
  const double x[4][3] = {{1, 2, 2}, {3, 3, 5}, {5, 6, 6}, {2, 3, 2}};
  double grand = 0, row[4] = {}, col[3] = {};
  // Dividing each value by 12, 3 or 4 while adding builds the grand, row and column means in one
  // pass.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) grand += x[i][j] / 12, row[i] += x[i][j] / 3, col[j] += x[i][j] / 4;
  double se = 0, sr = 0;
  for (int i = 0; i < 4; ++i) {
    sr += 3 * (row[i] - grand) * (row[i] - grand);
    // What remains of a value after its row and column effects are taken out is the error. With
    // one value per cell there is no other measure of it.
    for (int j = 0; j < 3; ++j) se += std::pow(x[i][j] - row[i] - col[j] + grand, 2);
  }
  EXPECT_NEAR(r.SR, sr, 1e-9);
  EXPECT_NEAR(r.SE, se, 1e-9);
  // df (2, 6): P(F > f) = (6 / (6 + 2 f))^3.
  EXPECT_NEAR(r.PC, std::pow(6 / (6 + 2 * r.FC), 3), 1e-12);
  // 4.8956 is Q(4, 6) at 5%, and the 3 is the number of values behind each row mean. The stored
  // limit is already scaled, so it compares directly with a difference of means.
  EXPECT_NEAR(r.RowComparisons[0].Pairs[0].Critical5, 4.8956 * std::sqrt(r.VE / 3), 1e-12);
}

// Both p values are set by hand to the edges and do not follow from the F values beside them. A p
// of 0.05 counts as not significant and suppresses the row comparisons, and a p of 0.01 gets one
// star, not two.
TEST(TwoWayAnovaNoRep, RowsNotSignificantAndColumnsAtExactlyOnePercent) {
  NoRepResult r;
  r.C1 = 1, r.R1 = 1, r.C2 = 3, r.R2 = 3;
  r.SR = 1, r.SC = 8, r.SE = 2, r.DfR = 2, r.DfC = 2, r.DfE = 4;
  r.VR = 0.5, r.VC = 4, r.VE = 0.5, r.FR = 1, r.FC = 8;
  r.PR = 0.05;
  r.PC = 0.01;
  ComparisonSection s;
  s.Method = CompareMethod::Scheffe;
  s.Form = SectionForm::ColumnFactor;
  // The prepared pair reaches the report as its two column numbers and the star for its verdict.
  // The zeros between them do not show in the printed line.
  s.Pairs = {{PairKind::Column, 1, 2, 0, 0, 0, Verdict::FivePercent}};
  r.ColumnComparisons = {s};
  ResultText out;
  WriteNoRep(out, r);
  // The result has no field set for the total line. The writer adds it up: 1 + 8 + 2 = 11 on 2 + 2
  // + 4 = 8 df.
  EXPECT_REPORT(out.View(), "<<< 二元配置 >>>\r\n選択されたセル範囲C1R1-C3R3\r\n\r\n" + kHeader +
                                "全体変動\tS=11.000\t8\r\n"
                                "因子間変動(行)\tSA= 1.000\t2\tVA= 0.500\tFA= 1.000\tp=0.0500\r\n"
                                "因子間変動(列)\tSB= 8.000\t2\tVB= 4.000\tFB= 8.000*\tp=0.0100\r\n"
                                "誤差変動\tSE= 2.000\t4\tVE= 0.500\r\n\r\n"
                                "行方向の因子間に有意水準５％で有意差がないため、多重比較はおこないません。\r\n\r\n"
                                "[Scheffeの方法：列方向の因子]\r\n" +
                                kLegend + "第1列 v.s. 第2列：*\r\n\r\n");
}

TEST(TwoWayAnovaNoRep, ChecksComeBeforeTheDialog) {
  struct Case {
    const char* Name;
    int C1, R1, C2, R2;
    std::string Message;
  };
  const std::string size = "データは少なくとも２列２行以上ないと計算できません。";
  const std::string missing = "選択されたセル範囲に欠損値があり，計算できません。";
  // The size is checked for both directions. The last two ranges are large enough but reach into
  // row 0 or column 0, and get the message for missing values.
  const Case cases[] = {
      {"one column", 1, 1, 1, 3, size},
      {"one row", 1, 2, 3, 2, size},
      {"an empty cell", 1, 1, 2, 2, missing},       // C2R2 is empty
      {"the label row", 1, 0, 2, 1, missing},       // labels never count as values
      {"the label column", 0, 1, 1, 3, missing},
  };
  for (const Case& c : cases) {
    // The labels and column 0 are filled with numbers on purpose. The refusal then shows that
    // these cells are ruled out by their position and not because they are blank or unreadable.
    auto wb = Sheet({{"12", "1", "2", "3"}, {"34", "4", "", "6"}});
    wb->Columns[0].SetText(1, "7");
    wb->Columns[0].SetText(2, "8");
    wb->Columns[0].SetText(3, "9");
    Select(*wb, c.C1, c.R1, c.C2, c.R2);
    ScriptedHost host;
    int dialogs = 0;
    host.TwoWayNoRep = Tick(1, 0, 0, &dialogs);
    EXPECT_EQ(RunAnalysis(cmd::TwoWayNoRep, *wb, host), Outcome::Refused) << c.Name;
    // Without repetition a bad selection is reported before the user is asked for methods, so the
    // scripted dialog must not have been called.
    EXPECT_EQ(dialogs, 0) << c.Name;
    EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Message}) << c.Name;
    EXPECT_EQ(wb->Results.Length(), 0) << c.Name;
  }
}

TEST(TwoWayAnovaNoRep, AdditiveTableAndCancel) {
  // Every cell is row effect plus column effect: no error variation at all.
  auto wb = Sheet({{"", "1", "2", "4"}, {"", "1.5", "2.5", "4.5"}, {"", "3.1", "4.1", "6.1"}});
  Select(*wb, 1, 1, 3, 3);
  ScriptedHost host;
  host.TwoWayNoRep = Tick(0, 0, 0);
  EXPECT_EQ(RunAnalysis(cmd::TwoWayNoRep, *wb, host), Outcome::Refused);
  EXPECT_EQ(host.Texts(), std::vector<std::string>{"誤差変動が０のため、分散比を計算できません。"});
  EXPECT_EQ(wb->Results.Length(), 0);

  // The table is the one just refused, yet cancelling brings no message. The check for error
  // variation comes after the dialog, unlike the checks of the selection.
  ScriptedHost cancelling;  // no dialog script: Cancel
  EXPECT_EQ(RunAnalysis(cmd::TwoWayNoRep, *wb, cancelling), Outcome::Cancelled);
  EXPECT_TRUE(cancelling.Messages.empty());
  EXPECT_FALSE(wb->Modified);
}

// A1 in columns 1 to 3 (B1 to B3), A2 in columns 4 to 6; sizes 3, 4, 3 / 4, 3, 5.
std::unique_ptr<Workbook> AdditiveGrid() {
  auto wb = Sheet({{"", "3", "4", "5"},
                   {"", "4", "6", "5", "6"},
                   {"", "5", "7", "6"},
                   {"", "5", "6", "8", "6"},
                   {"", "6", "7", "6"},
                   {"", "7", "8", "9", "7", "8"}});
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) wb->TwoFactorGrid[i][j] = 3 * i + j + 1;
  return wb;
}

TEST(TwoWayAnovaRep, InteractionPooledAndLevelsCompared) {
  // Cell means 4, 5.25, 6 / 6.25, 6.33, 7.8; n_h = 6 / (1/3 + 1/4 + 1/3 + 1/4 +
  // 1/3 + 1/5) = 3.5294. SAB = 1.222, p = 0.53: pooled, df 16 + 2 = 18 and
  // VE' = (14.967 + 1.222) / 18; Tukey reads Q(2, 18) and Q(3, 18).
  auto wb = AdditiveGrid();
  ScriptedHost host;
  host.TwoWayRep = Tick(1, 1, 1);
  ASSERT_EQ(RunAnalysis(cmd::TwoWayRep, *wb, host), Outcome::Reported);
  // The table keeps the error of 0.935 on 16 df, and FA = 15.501 / 0.935 uses it. Pooling changes
  // the comparisons only. The list of chosen data runs through the A levels first within each B
  // level.
  EXPECT_REPORT(wb->Results.View(),
                "<<< 二元配置：繰り返しあり---Factorial >>>\r\n\r\n選択されたデータ\r\n"
                "A1-B1:第1列\r\nA2-B1:第4列\r\nA1-B2:第2列\r\nA2-B2:第5列\r\nA1-B3:第3列\r\nA2-B3:第6列\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=43.039\t21\r\n"
                    "因子間変動(A)\tSA=15.501\t1\tVA=15.501\tFA=16.571**\tp=0.0009\r\n"
                    "因子間変動(B)\tSB=11.349\t2\tVB= 5.675\tFB= 6.066*\tp=0.0109\r\n"
                    "交互作用(A*B)\tSAB= 1.222\t2\tVAB= 0.611\tFAB= 0.653\tp=0.5337\r\n"
                    "誤差変動\tSE=14.967\t16\tVE= 0.935\r\n\r\n"
                    "有意水準5%：交互作用なし。\r\n\r\n交互作用を誤差項にプールします。\r\n\r\n"
                    "[Tukeyの方法]\r\n" + kLegend + "A1 v.s. A2:**\r\nB1 v.s. B2:-\r\nB1 v.s. B3:**\r\nB2 v.s. B3:*\r\n\r\n" +
                    "[Scheffeの方法]\r\n" + kLegend + "A1 v.s. A2:**\r\nB1 v.s. B2:-\r\nB1 v.s. B3:**\r\nB2 v.s. B3:*\r\n\r\n" +
                    "[Bonferroniの方法]\r\n" + kLegend +
                    "A1 v.s. A2:**\r\nB1 v.s. B2:-\r\nB1 v.s. B3:**\r\nB2 v.s. B3:*\r\n\r\n");

  const RepResult r = ComputeRep(GatherGrid(*wb), wb->Options.TwoWayRep);
  // The cell means by hand, for example (4 + 6 + 5 + 6) / 4 = 5.25 for A1-B2. Their unequal sizes
  // are why the harmonic mean is needed.
  const double m[2][3] = {{4, 5.25, 6}, {6.25, 19.0 / 3, 7.8}};
  const double nh = 6 / (1.0 / 3 + 0.25 + 1.0 / 3 + 0.25 + 1.0 / 3 + 0.2);
  double grand = 0, a[2] = {}, b[3] = {};
  // The marginal means average the cell means without regard to cell size, so a cell of five
  // values weighs no more than one of three.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) grand += m[i][j] / 6, a[i] += m[i][j] / 3, b[j] += m[i][j] / 2;
  double sa = 0, sb = 0, sab = 0;
  // Each A mean rests on three cells and each B mean on two, and every cell counts as nh values.
  // That gives the factors nh * 3 here and nh * 2 below.
  for (int i = 0; i < 2; ++i) sa += nh * 3 * (a[i] - grand) * (a[i] - grand);
  for (int j = 0; j < 3; ++j) sb += nh * 2 * (b[j] - grand) * (b[j] - grand);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) sab += nh * std::pow(m[i][j] - a[i] - b[j] + grand, 2);
  EXPECT_NEAR(r.HarmonicSize, nh, 1e-12);
  EXPECT_NEAR(r.SA, sa, 1e-9);
  EXPECT_NEAR(r.SB, sb, 1e-9);
  EXPECT_NEAR(r.SAB, sab, 1e-9);
  // One term per cell, A1 first: 3, 4, 5 about their mean 4 give 2, and 4, 6, 5, 6 about 5.25 give
  // 2.75. The df are 22 values less 6 cells = 16.
  EXPECT_NEAR(r.SE, 2 + 2.75 + 2 + 4.75 + 2.0 / 3 + 2.8, 1e-9);  // within-cell squares
  EXPECT_EQ(r.PooledDf, 18);
  EXPECT_NEAR(r.PooledVE, (r.SE + r.SAB) / 18, 1e-12);
  // Pairs[0] is A1 with A2, so Pairs[1] is the first B pair and reads Q(3, 18). Here the limit is
  // the table value itself, not scaled to a difference of means as it is without repetition.
  EXPECT_EQ(r.Comparisons[0].Pairs[1].Critical5, 3.6093);
}

TEST(TwoWayAnovaRep, InteractionComparesAllCellsInGridOrder) {
  // Sheet columns run against the grid to show the order is the grid's:
  // A1B1 = C6, A2B1 = C5, A1B2 = C4, A2B2 = C3, A1B3 = C2, A2B3 = C1.
  auto wb = Sheet({{"", "1", "2", "4"},
                   {"", "8", "10", "11"},
                   {"", "5", "7", "6"},
                   {"", "5", "6", "7"},
                   {"", "8", "10", "11", "10"},
                   {"", "1", "2", "3"}});
  // The entries lead from the factor levels to the sheet, so reversing them must change the
  // printed column numbers but not the order in which the cells are compared.
  const int grid[2][3] = {{6, 4, 2}, {5, 3, 1}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) wb->TwoFactorGrid[i][j] = grid[i][j];
  ScriptedHost host;
  // Bonferroni stays unticked, so the report must end after the Scheffe section and the result
  // must hold two sections.
  host.TwoWayRep = Tick(1, 1, 0);
  ASSERT_EQ(RunAnalysis(cmd::TwoWayRep, *wb, host), Outcome::Reported);
  // With interaction the levels of A and B are not compared on their own. The six cells are
  // compared pair by pair, 6 * 5 / 2 = 15 pairs, and named by sheet column. Scheffe is the
  // stricter method: columns 4 and 2 get a star from Tukey and none from Scheffe.
  EXPECT_REPORT(wb->Results.View(),
                "<<< 二元配置：繰り返しあり---Factorial >>>\r\n\r\n選択されたデータ\r\n"
                "A1-B1:第6列\r\nA2-B1:第5列\r\nA1-B2:第4列\r\nA2-B2:第3列\r\nA1-B3:第2列\r\nA2-B3:第1列\r\n\r\n" +
                    kHeader +
                    "全体変動\tS=198.333\t18\r\n"
                    "因子間変動(A)\tSA= 0.091\t1\tVA= 0.091\tFA= 0.059\tp=0.8124\r\n"
                    "因子間変動(B)\tSB= 0.065\t2\tVB= 0.033\tFB= 0.021\tp=0.9791\r\n"
                    "交互作用(A*B)\tSAB=178.094\t2\tVAB=89.047\tFAB=57.640**\tp<0.0001\r\n"
                    "誤差変動\tSE=20.083\t13\tVE= 1.545\r\n\r\n"
                    "有意水準5%：交互作用あり。\r\n\r\n"
                    "[Tukeyの方法]\r\n" + kLegend +
                    "第6列 v.s. 第5列:**\r\n第6列 v.s. 第4列:*\r\n第6列 v.s. 第3列:*\r\n第6列 v.s. 第2列:**\r\n"
                    "第6列 v.s. 第1列:-\r\n第5列 v.s. 第4列:*\r\n第5列 v.s. 第3列:*\r\n第5列 v.s. 第2列:-\r\n"
                    "第5列 v.s. 第1列:**\r\n第4列 v.s. 第3列:-\r\n第4列 v.s. 第2列:*\r\n第4列 v.s. 第1列:*\r\n"
                    "第3列 v.s. 第2列:*\r\n第3列 v.s. 第1列:*\r\n第2列 v.s. 第1列:**\r\n\r\n"
                    "[Scheffeの方法]\r\n" + kLegend +
                    "第6列 v.s. 第5列:**\r\n第6列 v.s. 第4列:*\r\n第6列 v.s. 第3列:*\r\n第6列 v.s. 第2列:**\r\n"
                    "第6列 v.s. 第1列:-\r\n第5列 v.s. 第4列:*\r\n第5列 v.s. 第3列:*\r\n第5列 v.s. 第2列:-\r\n"
                    "第5列 v.s. 第1列:**\r\n第4列 v.s. 第3列:-\r\n第4列 v.s. 第2列:-\r\n第4列 v.s. 第1列:-\r\n"
                    "第3列 v.s. 第2列:-\r\n第3列 v.s. 第1列:-\r\n第2列 v.s. 第1列:**\r\n\r\n");
  const RepResult r = ComputeRep(GatherGrid(*wb), wb->Options.TwoWayRep);
  ASSERT_EQ(r.Comparisons.size(), 2u);
  EXPECT_EQ(r.Comparisons[0].Pairs.size(), 15u);
  // The 19 values less 6 cells give 13 df. The value is compared within half a unit of the fourth
  // decimal, where the test above expects its table value exactly.
  EXPECT_NEAR(r.Comparisons[0].Pairs[0].Critical5, 4.6897, 5e-5);  // Q(6, 13): df 13 is no table row
}

TEST(TwoWayAnovaRep, GridCheckedAfterTheDialog) {
  struct Case {
    const char* Name;
    // A plain function pointer is enough because the lambdas capture nothing. A case that captured
    // a local variable would not convert to it.
    void (*Edit)(Workbook&);
  };
  // A usable grid is a filled rectangle from [0][0] with at least two levels of A, existing sheet
  // columns and three values in each cell. Each case breaks one of these rules, and all get the
  // same message.
  const Case cases[] = {
      {"first entry unset", [](Workbook& wb) { wb.TwoFactorGrid[0][0] = Workbook::kUnset; }},
      {"a cell of two values", [](Workbook& wb) { wb.Columns[5].ClearCell(3); }},
      {"an entry outside the rectangle", [](Workbook& wb) { wb.TwoFactorGrid[2][0] = 1; }},
      {"a hole in the rectangle", [](Workbook& wb) { wb.TwoFactorGrid[1][1] = Workbook::kUnset; }},
      {"one level of A", [](Workbook& wb) {
         for (int j = 0; j < 3; ++j) wb.TwoFactorGrid[1][j] = Workbook::kUnset;
       }},
      {"not a sheet column", [](Workbook& wb) { wb.TwoFactorGrid[1][2] = 31; }},
  };
  for (const Case& c : cases) {
    // Each case edits its own workbook, so one damaged grid cannot make the next case pass.
    auto wb = AdditiveGrid();
    c.Edit(*wb);
    ScriptedHost host;
    int dialogs = 0;
    host.TwoWayRep = Tick(1, 1, 1, &dialogs);
    EXPECT_EQ(RunAnalysis(cmd::TwoWayRep, *wb, host), Outcome::Refused) << c.Name;
    // With repetition the dialog comes first and the grid is checked after OK, the reverse of the
    // analysis without repetition.
    EXPECT_EQ(dialogs, 1) << c.Name;
    EXPECT_EQ(host.Texts(), std::vector<std::string>{"データ設定が正しくありません。"}) << c.Name;
    EXPECT_EQ(wb->Results.Length(), 0) << c.Name;
  }
  // Cancel ends the command before the grid is looked at.
  auto wb = AdditiveGrid();
  wb->TwoFactorGrid[0][0] = Workbook::kUnset;
  ScriptedHost host;
  EXPECT_EQ(RunAnalysis(cmd::TwoWayRep, *wb, host), Outcome::Cancelled);
  EXPECT_TRUE(host.Messages.empty());
}

TEST(TwoWayAnova, ComputedFromValuesWithoutASheet) {
  // A table and a grid handed over as values give what the sheet gives.
  const CellTable table{2, 2, 4, 5, {{1, 3, 5, 2}, {2, 3, 6, 3}, {2, 5, 6, 2}}};
  const NoRepResult noRep = ComputeNoRep(table, CompareSettings{});
  ASSERT_EQ(noRep.Refusal, "");
  EXPECT_NEAR(noRep.SR, 28.0, 1e-9);
  EXPECT_NEAR(noRep.SC, 2.1667, 1e-4);
  EXPECT_NEAR(noRep.SE, 2.5, 1e-9);
  EXPECT_EQ(noRep.C1, 2);
  EXPECT_EQ(noRep.R2, 5);
  // One value of 1e101 in an otherwise good table is enough for a refusal. It comes from the
  // calculation itself, so data that bypass the sheet are checked as well.
  CellTable huge = table;
  huge.Columns[1][2] = 1e101;
  EXPECT_EQ(ComputeNoRep(huge, CompareSettings{}).Refusal, "値が大きすぎるデータがあります。計算できません。");

  FactorGrid grid;
  // The grid has its full size of kLevels by kLevels, and unused levels stay empty. The last case
  // below fills such a level to show that it is noticed.
  grid.Levels.assign(Workbook::kLevels, std::vector<ColumnValues>(Workbook::kLevels));
  const double cells[2][2][3] = {{{1, 2, 3}, {4, 5, 7}}, {{2, 2, 5}, {8, 9, 9}}};
  auto wb = Sheet({});
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // Columns are numbered down the A levels first: A1-B1 is 1, A2-B1 is 2, A1-B2 is 3 and A2-B2
      // is 4. The values and the sheet share this numbering.
      const int col = 1 + i + 2 * j;
      grid.Levels[i][j] = {col, "", {cells[i][j][0], cells[i][j][1], cells[i][j][2]}, {1, 2, 3}};
      wb->TwoFactorGrid[i][j] = col;
      // The cells hold whole numbers, so the cast to int loses nothing and gives plain texts such
      // as 7. The sheet then reads back the same doubles.
      for (int r = 0; r < 3; ++r) wb->Columns[col].SetText(r + 1, std::to_string(int(cells[i][j][r])).c_str());
    }
  for (const SumsForm form : {SumsForm::Chosen, SumsForm::Centred}) {
    SCOPED_TRACE(static_cast<int>(form));
    const RepResult values = ComputeRep(grid, CompareSettings{}, form);
    const RepResult sheet = ComputeRep(GatherGrid(*wb), CompareSettings{}, form);
    ASSERT_EQ(values.Refusal, "");
    // Equality is exact on purpose: the same numbers in the same order must give the same sums,
    // whether they came from the sheet or as values. This is checked for both forms of the sums.
    EXPECT_EQ(values.SA, sheet.SA);
    EXPECT_EQ(values.SB, sheet.SB);
    EXPECT_EQ(values.SAB, sheet.SAB);
    EXPECT_EQ(values.SE, sheet.SE);
  }
  // A cell of two values, or a level the grid names outside the table, is a wrong grid.
  FactorGrid few = grid;
  // Leaves A2-B2 with two values, one short of the three a cell needs.
  few.Levels[1][1].Values.pop_back();
  EXPECT_EQ(ComputeRep(few, CompareSettings{}).Refusal, "データ設定が正しくありません。");
  FactorGrid outside = grid;
  // Fills A4-B1 while the grid covers only two levels of A, so the filled entries no longer form a
  // rectangle.
  outside.Levels[3][0] = grid.Levels[0][0];
  EXPECT_EQ(ComputeRep(outside, CompareSettings{}).Refusal, "データ設定が正しくありません。");
}

TEST(TwoWayAnovaRep, ConstantCellsHaveNoErrorVariation) {
  // The cell means differ, so the factors do vary, but no value differs from its own cell mean.
  // The 0.3 column has no exact double, and a rounding remainder there must not pass for error
  // variation.
  auto wb = Sheet({{"", "1", "1", "1"}, {"", "2", "2", "2"}, {"", "0.3", "0.3", "0.3"}, {"", "5", "5", "5", "5"}});
  wb->TwoFactorGrid[0][0] = 1;
  wb->TwoFactorGrid[0][1] = 2;
  wb->TwoFactorGrid[1][0] = 3;
  wb->TwoFactorGrid[1][1] = 4;
  ScriptedHost host;
  host.TwoWayRep = Tick(0, 0, 0);
  EXPECT_EQ(RunAnalysis(cmd::TwoWayRep, *wb, host), Outcome::Refused);
  EXPECT_EQ(host.Texts(), std::vector<std::string>{"誤差変動が０のため、分散比を計算できません。"});
}

}  // namespace
}  // namespace dalvora
