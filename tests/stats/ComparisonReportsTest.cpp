// The adjusted comparisons inside the analyses of variance and the two rank
// comparison commands, as whole reports through the commands. The t, z and
// p values were checked apart from this program with mpmath: the t tails and
// Holm's steps by hand, Welch's test from its formula, the studentized range
// and the many-to-one normal integral by direct quadrature.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ReportMatch.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "stats/Analyses.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::Sheet;

// Groups of 4, 5 and 6 values in columns 2, 3 and 5 (1 and 4 are not flagged).
std::unique_ptr<Workbook> UnequalGroups() {
  // The group means are 2, 6 and 4.5, with squares within the groups of 2, 2 and 5.5. That gives
  // SE = 9.5 on 12 df, and SA = 35.833 around the grand mean 65/15. The unflagged columns hold
  // values of their own, so a command that read them by mistake would change these sums.
  auto wb = Sheet({{"x", "9", "9"},
                   {"G1", "1", "2", "3", "2"},
                   {"G2", "5", "6", "7", "6", "6"},
                   {"y", "1"},
                   {"G3", "3", "4", "5", "5", "4", "6"}});
  // Flags are indexed by sheet column number counted from 1, the same number the reports print as
  // 第2列 and so on.
  for (int c : {2, 3, 5}) wb->GroupFlags[c] = 1;
  return wb;
}

// F not significant (p = 0.6297), and Welch's test neither (p = 0.5477).
std::unique_ptr<Workbook> SimilarGroups() {
  // Means 2, 3 and 3 give SA = 2 on 2 df. The squares within are 2 + 2 + 8 = 12 on 6 df, so F = 1
  // / 2 = 0.5. A change to these values must keep both tests above 5 %, since the expected report
  // rests on that.
  auto wb = Sheet({{"a", "1", "2", "3"}, {"b", "2", "3", "4"}, {"c", "1", "3", "5"}});
  for (int c : {1, 2, 3}) wb->GroupFlags[c] = 1;
  return wb;
}

// Four subjects in rows 1, 2, 4 and 5 (row 3 empty), three levels.
std::unique_ptr<Workbook> RepeatedGroups() {
  // The subject with the gap has to drop out of every level. With four subjects left the level
  // sums are 8, 13 and 19 and the error has (4 - 1)(3 - 1) = 6 df; counting the empty row as a
  // subject would make it 8.
  auto wb = Sheet({{"前", "1", "2", "", "3", "2"}, {"中", "2", "4", "", "3", "4"}, {"後", "4", "4", "", "6", "5"}});
  for (int c : {1, 2, 3}) wb->GroupFlags[c] = 1;
  return wb;
}

// Marks the block from column c1, row r1 to column c2, row r2 as the selection. Rows count from 1
// below the title, so 2, 1, 4, 4 is reported as C2R1-C4R4. The workbook is moved in and handed
// back, which lets a case build its sheet and select in one expression.
std::unique_ptr<Workbook> Range(std::unique_ptr<Workbook> wb, int c1, int r1, int c2, int r2) {
  wb->CurrentCol = c1;
  wb->CurrentRow = r1;
  wb->SelEndCol = c2;
  wb->SelEndRow = r2;
  return wb;
}

// Assigns sheet columns to the cells of a 2 by 3 design: grid[i][j] is the column holding level i
// + 1 of A and level j + 1 of B. Ownership passes through as in Range.
std::unique_ptr<Workbook> Grid(std::unique_ptr<Workbook> wb, const int (&grid)[2][3]) {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) wb->TwoFactorGrid[i][j] = grid[i][j];
  return wb;
}

// Ties within and across groups, unequal sizes, a group of 2 values;
// column 2 is not flagged.
std::unique_ptr<Workbook> RankGroups() {
  // Worked z for columns 1 and 3: in the joint ranking of their 9 values column 1 has ranks 1,
  // 2.5, 2.5 and 4.5, sum 10.5 against an expected 4 * 10 / 2 = 20. The tie-corrected variance is
  // 20/72 * (283.5 - 225) = 16.25, so z = -9.5 / 4.031 = -2.357, without a continuity correction.
  // Each pair is ranked on its own, so the other groups do not enter.
  auto wb = Sheet({{"対照", "3", "4", "4", "5"},
                   {"x", "1"},
                   {"低", "5", "6", "6", "7", "8"},
                   {"高", "7", "8", "9", "9", "10", "4"},
                   {"B", "4", "5"}});
  for (int c : {1, 3, 4, 5}) wb->GroupFlags[c] = 1;
  return wb;
}

// One command run and the complete report expected from it. The sheet is kept as a function that
// builds it, not as a workbook, because a run writes its results into the workbook; two cases can
// then share a maker such as RankGroups without seeing each other's output.
struct Case {
  const char* Name;
  std::function<std::unique_ptr<Workbook>()> Make;
  int Id;
  // Installs the dialog answers on the host before the command runs; it does nothing for a command
  // that asks for no settings.
  std::function<void(ScriptedHost&)> Script;
  std::string Report;
};

// The expected texts pin the order of the sections, the sign of t and z, and the adjusted p values
// together. In pairwise sections the difference is first minus second, but in the sections with a
// control it is the other group minus the control, although the control is printed first.
TEST(ComparisonReports, EachDesignWithTheNewChoices) {
  // Column numbers run along B within A1, then A2. The makers below capture both grids by
  // reference, so the grids have to stay in scope while the cases run.
  const int pooled[2][3] = {{1, 2, 3}, {4, 5, 6}};
  // Numbered backwards so that grid order and column order differ: the expected pairs start from
  // column 6 and go down A first (6, 5, 4, 3, 2, 1), which a plain walk over the columns would not
  // produce.
  const int cells[2][3] = {{6, 4, 2}, {5, 3, 1}};
  const Case cases[] = {
      {"one-way with all three, the control not the first column", UnequalGroups, cmd::OneWayAnova,
       [](ScriptedHost& h) {
         // Plays the user in the settings dialog: it gets the current settings, edits them in
         // place and returns true to accept.
         h.OneWay = [](OneWaySettings& s) {
           EXPECT_EQ(s.Compare.Holm + s.Dunnett + s.GamesHowell, 0u);  // unticked at start
           // Zero is not a column number, so no control has been picked yet.
           EXPECT_EQ(s.Control, 0);
           s.Compare.Holm = s.Dunnett = s.GamesHowell = 1;
           // A sheet column number, not a position among the groups: 5 names the third group. For
           // column 2 the t is (2 - 4.5) / sqrt(0.7917 * (1/4 + 1/6)) = -4.353.
           s.Control = 5;
           return true;
         };
       },
       "<<< 一元配置---Factorial >>>\r\n"
        "選択されたデータ\r\n"
        "第2列:G1\r\n"
        "第3列:G2\r\n"
        "第5列:G3\r\n"
        "\r\n"
        "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n"
        "-----------------------------------------------------------------------------------------\r\n"
        "全体変動\tS=45.333\t14\r\n"
        "因子間変動\tSA=35.833\t2\tVA= 17.92\tFA=22.632**\tp<0.0001\r\n"
        "誤差変動\tSE= 9.500\t12\tVE= 0.792\r\n"
        "\r\n"
        "有意水準5%有意差あり 1%有意差あり\r\n"
        "\r\n"
        "[Holmの方法]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第2列 v.s. 第3列:**\tt=-6.702\tp<0.0001\r\n"
        "第2列 v.s. 第5列:**\tt=-4.353\tp=0.0019\r\n"
        "第3列 v.s. 第5列:*\tt=2.784\tp=0.0165\r\n"
        "\r\n"
        "[Dunnettの方法：対照 第5列]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第5列 v.s. 第2列:**\tt=-4.353\tp=0.0018\r\n"
        "第5列 v.s. 第3列:*\tt=2.784\tp=0.0307\r\n"
        "\r\n"
        "[Games-Howellの方法]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "Welchの検定：F=27.552\t自由度=2, 7.50\tp=0.0003\r\n"
        "\r\n"
        "第2列 v.s. 第3列:**\tt=-7.746\tp=0.0006\r\n"
        "第2列 v.s. 第5列:**\tt=-4.226\tp=0.0079\r\n"
        "第3列 v.s. 第5列:*\tt=2.818\tp=0.0494\r\n"
        "\r\n"},
      {"F and Welch not significant: only Games-Howell's section, with its message", SimilarGroups, cmd::OneWayAnova,
       [](ScriptedHost& h) {
         // Holm and Dunnett depend on the F test, so a single message replaces both sections here.
         // Games-Howell does not assume equal variances and is gated by Welch's test instead, so
         // its heading and the Welch line still appear. The control is left as it was, since no
         // Dunnett comparison is reached.
         h.OneWay = [](OneWaySettings& s) {
           s.Compare.Holm = s.Dunnett = s.GamesHowell = 1;
           return true;
         };
       },
       "<<< 一元配置---Factorial >>>\r\n"
        "選択されたデータ\r\n"
        "第1列:a\r\n"
        "第2列:b\r\n"
        "第3列:c\r\n"
        "\r\n"
        "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n"
        "-----------------------------------------------------------------------------------------\r\n"
        "全体変動\tS=14.000\t8\r\n"
        "因子間変動\tSA= 2.000\t2\tVA=  1.00\tFA= 0.500\tp=0.6297\r\n"
        "誤差変動\tSE=12.000\t6\tVE= 2.000\r\n"
        "\r\n"
        "有意水準5%有意差なし 1%有意差なし\r\n"
        "\r\n"
        "有意水準5%で有意差がないため、多重比較はおこないません。\r\n"
        "\r\n"
        "[Games-Howellの方法]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "Welchの検定：F=0.709\t自由度=2, 3.79\tp=0.5477\r\n"
        "\r\n"
        "Welchの検定で有意水準5%で有意差がないため、多重比較はおこないません。\r\n"
        "\r\n"},
      {"repeated measures: Dunnett under sphericity and the Games-Howell line", RepeatedGroups, cmd::OneWayAnova,
       [](ScriptedHost& h) {
         // Both flags are changed because the design is factorial when the dialog leaves them
         // alone, as the first case shows. The t values use the residual variance: for columns 1
         // and 2, (2 - 3.25) / sqrt(0.4722 * 2/4) = -2.572 on 6 df. Games-Howell is ticked on
         // purpose, to get its explanatory line in place of a table.
         h.OneWay = [](OneWaySettings& s) {
           s.Factorial = 0;
           s.Repeated = 1;
           s.Dunnett = s.GamesHowell = 1;
           s.Control = 2;
           return true;
         };
       },
       "<<< 一元配置---Repeated measures >>>\r\n"
        "選択されたデータ\r\n"
        "第1列:前\r\n"
        "第2列:中\r\n"
        "第3列:後\r\n"
        "\r\n"
        "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n"
        "-----------------------------------------------------------------------------------------\r\n"
        "因子間変動\tSA=15.167\t2\tVA=  7.58\tFA=16.059**\tp=0.0039\r\n"
        "誤差変動\tSE= 2.833\t6\tVE= 0.472\r\n"
        "\r\n"
        "有意水準5%有意差あり 1%有意差あり\r\n"
        "\r\n"
        "[Dunnettの方法：対照 第2列]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第2列 v.s. 第1列:-\tt=-2.572\tp=0.0729\r\n"
        "第2列 v.s. 第3列:*\tt=3.087\tp=0.0376\r\n"
        "\r\n"
        "[Games-Howellの方法]\r\n"
        "Games-Howellの方法は対応のないデータ（Factorial）でのみ計算します。\r\n"
        "\r\n"},
      {"without repetition: Holm after Bonferroni, columns not significant",
       [] { return Range(Sheet({{""}, {"", "9", "1", "3", "5", "2"}, {"", "", "2", "3", "6", "3"}, {"", "", "2", "5", "6", "2"}}), 2, 2, 4, 5); },
       cmd::TwoWayNoRep,
       [](ScriptedHost& h) {
         // The selection starts at row 2, which leaves the 9 in row 1 out, and the report names
         // rows by their sheet numbers 2 to 5. Holm's two pairs at t = -3.795 share p = 0.0361:
         // the first is multiplied by 4, the second by 3 and then raised to the first, as adjusted
         // values may not fall along the steps.
         h.TwoWayNoRep = [](CompareSettings& c) {
           EXPECT_EQ(c.Holm, 0u);
           c.Bonferroni = c.Holm = 1;
           return true;
         };
       },
       "<<< 二元配置 >>>\r\n"
        "選択されたセル範囲C2R2-C4R5\r\n"
        "\r\n"
        "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n"
        "-----------------------------------------------------------------------------------------\r\n"
        "全体変動\tS=32.667\t11\r\n"
        "因子間変動(行)\tSA=28.000\t3\tVA= 9.333\tFA=22.400**\tp=0.0012\r\n"
        "因子間変動(列)\tSB= 2.167\t2\tVB= 1.083\tFB= 2.600\tp=0.1537\r\n"
        "誤差変動\tSE= 2.500\t6\tVE= 0.417\r\n"
        "\r\n"
        "[Bonferroniの方法：行方向の因子]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第2行 v.s. 第3行：*\r\n"
        "第2行 v.s. 第4行：**\r\n"
        "第2行 v.s. 第5行：-\r\n"
        "第3行 v.s. 第4行：*\r\n"
        "第3行 v.s. 第5行：-\r\n"
        "第4行 v.s. 第5行：**\r\n"
        "\r\n"
        "[Holmの方法：行方向の因子]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第2行 v.s. 第3行：*\tt=-3.795\tp=0.0361\r\n"
        "第2行 v.s. 第4行：**\tt=-7.589\tp=0.0016\r\n"
        "第2行 v.s. 第5行：-\tt=-1.265\tp=0.2528\r\n"
        "第3行 v.s. 第4行：*\tt=-3.795\tp=0.0361\r\n"
        "第3行 v.s. 第5行：-\tt=2.530\tp=0.0894\r\n"
        "第4行 v.s. 第5行：**\tt=6.325\tp=0.0037\r\n"
        "\r\n"
        "列方向の因子間に有意水準５％で有意差がないため、多重比較はおこないません。\r\n"
        "\r\n"},
      {"without repetition: both factors' Holm sections",
       [] { return Range(Sheet({{""}, {"", "1", "3", "5", "2"}, {"", "2", "3", "6", "3"}, {"", "4", "6", "8", "4"}}), 2, 1, 4, 4); },
       cmd::TwoWayNoRep, [](ScriptedHost& h) { h.TwoWayNoRep = [](CompareSettings& c) { return c.Holm = 1, true; }; },
       "<<< 二元配置 >>>\r\n"
        "選択されたセル範囲C2R1-C4R4\r\n"
        "\r\n"
        "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n"
        "-----------------------------------------------------------------------------------------\r\n"
        "全体変動\tS=44.917\t11\r\n"
        "因子間変動(行)\tSA=27.583\t3\tVA= 9.194\tFA=47.286**\tp=0.0001\r\n"
        "因子間変動(列)\tSB=16.167\t2\tVB= 8.083\tFB=41.571**\tp=0.0003\r\n"
        "誤差変動\tSE= 1.167\t6\tVE= 0.194\r\n"
        "\r\n"
        "[Holmの方法：行方向の因子]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第1行 v.s. 第2行：*\tt=-4.629\tp=0.0107\r\n"
        "第1行 v.s. 第3行：**\tt=-11.110\tp=0.0002\r\n"
        "第1行 v.s. 第4行：-\tt=-1.852\tp=0.1135\r\n"
        "第2行 v.s. 第3行：**\tt=-6.481\tp=0.0026\r\n"
        "第2行 v.s. 第4行：-\tt=2.777\tp=0.0642\r\n"
        "第3行 v.s. 第4行：**\tt=9.258\tp=0.0004\r\n"
        "\r\n"
        "[Holmの方法：列方向の因子]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第2列 v.s. 第3列：-\tt=-2.405\tp=0.0529\r\n"
        "第2列 v.s. 第4列：**\tt=-8.820\tp=0.0004\r\n"
        "第3列 v.s. 第4列：**\tt=-6.414\tp=0.0014\r\n"
        "\r\n"},
      {"with repetition, pooled: the levels of A and of B, each a family",
       [&] {
         // Pooling adds the interaction to the error: (1.222 + 14.967) / (2 + 16) = 0.899 on 18
         // df. B1 against B2 is then (37/7 - 40/7) / sqrt(0.899 * 2/7) = -0.845. A has a single
         // pair, so its p needs no adjustment, while the three pairs of B are stepped among
         // themselves.
         return Grid(Sheet({{"", "3", "4", "5"}, {"", "4", "6", "5", "6"}, {"", "5", "7", "6"}, {"", "5", "6", "8", "6"},
                            {"", "6", "7", "6"}, {"", "7", "8", "9", "7", "8"}}),
                     pooled);
       },
       cmd::TwoWayRep, [](ScriptedHost& h) { h.TwoWayRep = [](CompareSettings& c) { return c.Holm = 1, true; }; },
       "<<< 二元配置：繰り返しあり---Factorial >>>\r\n"
        "\r\n"
        "選択されたデータ\r\n"
        "A1-B1:第1列\r\n"
        "A2-B1:第4列\r\n"
        "A1-B2:第2列\r\n"
        "A2-B2:第5列\r\n"
        "A1-B3:第3列\r\n"
        "A2-B3:第6列\r\n"
        "\r\n"
        "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n"
        "-----------------------------------------------------------------------------------------\r\n"
        "全体変動\tS=43.039\t21\r\n"
        "因子間変動(A)\tSA=15.501\t1\tVA=15.501\tFA=16.571**\tp=0.0009\r\n"
        "因子間変動(B)\tSB=11.349\t2\tVB= 5.675\tFB= 6.066*\tp=0.0109\r\n"
        "交互作用(A*B)\tSAB= 1.222\t2\tVAB= 0.611\tFAB= 0.653\tp=0.5337\r\n"
        "誤差変動\tSE=14.967\t16\tVE= 0.935\r\n"
        "\r\n"
        "有意水準5%：交互作用なし。\r\n"
        "\r\n"
        "交互作用を誤差項にプールします。\r\n"
        "\r\n"
        "[Holmの方法]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "A1 v.s. A2:**\tt=-4.474\tp=0.0003\r\n"
        "B1 v.s. B2:-\tt=-0.845\tp=0.4090\r\n"
        "B1 v.s. B3:**\tt=-3.747\tp=0.0044\r\n"
        "B2 v.s. B3:*\tt=-2.874\tp=0.0202\r\n"
        "\r\n"},
      {"with repetition, interaction: the cells in grid order",
       [&] {
         // Column 5 has four values and the others three, so its pairs get a slightly different t
         // from the same mean difference pattern. Holm's steps run over all 15 pairs: the first at
         // |t| = 3.950 is fifth in order and is multiplied by 11, giving 0.0183. The pairs at
         // 3.941 come later with smaller factors and are raised to that value. Results above 1 are
         // cut to 1.0000.
         return Grid(Sheet({{"", "1", "2", "4"}, {"", "8", "10", "11"}, {"", "5", "7", "6"}, {"", "5", "6", "7"},
                            {"", "8", "10", "11", "10"}, {"", "1", "2", "3"}}),
                     cells);
       },
       cmd::TwoWayRep, [](ScriptedHost& h) { h.TwoWayRep = [](CompareSettings& c) { return c.Holm = 1, true; }; },
       "<<< 二元配置：繰り返しあり---Factorial >>>\r\n"
        "\r\n"
        "選択されたデータ\r\n"
        "A1-B1:第6列\r\n"
        "A2-B1:第5列\r\n"
        "A1-B2:第4列\r\n"
        "A2-B2:第3列\r\n"
        "A1-B3:第2列\r\n"
        "A2-B3:第1列\r\n"
        "\r\n"
        "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n"
        "-----------------------------------------------------------------------------------------\r\n"
        "全体変動\tS=198.333\t18\r\n"
        "因子間変動(A)\tSA= 0.091\t1\tVA= 0.091\tFA= 0.059\tp=0.8124\r\n"
        "因子間変動(B)\tSB= 0.065\t2\tVB= 0.033\tFB= 0.021\tp=0.9791\r\n"
        "交互作用(A*B)\tSAB=178.094\t2\tVAB=89.047\tFAB=57.640**\tp<0.0001\r\n"
        "誤差変動\tSE=20.083\t13\tVE= 1.545\r\n"
        "\r\n"
        "有意水準5%：交互作用あり。\r\n"
        "\r\n"
        "[Holmの方法]\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第6列 v.s. 第5列:**\tt=-8.164\tp<0.0001\r\n"
        "第6列 v.s. 第4列:*\tt=-3.941\tp=0.0183\r\n"
        "第6列 v.s. 第3列:*\tt=-3.941\tp=0.0183\r\n"
        "第6列 v.s. 第2列:**\tt=-7.555\tp<0.0001\r\n"
        "第6列 v.s. 第1列:-\tt=-0.328\tp=1.0000\r\n"
        "第5列 v.s. 第4列:*\tt=3.950\tp=0.0183\r\n"
        "第5列 v.s. 第3列:*\tt=3.950\tp=0.0183\r\n"
        "第5列 v.s. 第2列:-\tt=0.088\tp=1.0000\r\n"
        "第5列 v.s. 第1列:**\tt=7.813\tp<0.0001\r\n"
        "第4列 v.s. 第3列:-\tt=0.000\tp=1.0000\r\n"
        "第4列 v.s. 第2列:*\tt=-3.613\tp=0.0221\r\n"
        "第4列 v.s. 第1列:*\tt=3.613\tp=0.0221\r\n"
        "第3列 v.s. 第2列:*\tt=-3.613\tp=0.0221\r\n"
        "第3列 v.s. 第1列:*\tt=3.613\tp=0.0221\r\n"
        "第2列 v.s. 第1列:**\tt=7.226\tp<0.0001\r\n"
        "\r\n"},
      {"Steel-Dwass", RankGroups, cmd::SteelDwass, [](ScriptedHost&) {},
       "<<< Steel-Dwassの方法 >>>\r\n"
        "選択された列\r\n"
        "第1列:対照\r\n"
        "第3列:低\r\n"
        "第4列:高\r\n"
        "第5列:B\r\n"
        "\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第1列 v.s. 第3列:-\tz=-2.357\tp=0.0856\r\n"
        "第1列 v.s. 第4列:-\tz=-2.165\tp=0.1331\r\n"
        "第1列 v.s. 第5列:-\tz=-0.750\tp=0.8767\r\n"
        "第3列 v.s. 第4列:-\tz=-1.474\tp=0.4533\r\n"
        "第3列 v.s. 第5列:-\tz=1.775\tp=0.2855\r\n"
        "第4列 v.s. 第5列:-\tz=1.518\tp=0.4265\r\n"
        "\r\n"},
      {"Steel with the third column as control", RankGroups, cmd::Steel,
       [](ScriptedHost& h) {
         // The argument carries the offered column in and the chosen one out. With column 3 as
         // control, its pair with column 4 has z = 1.474, the opposite sign to the Steel-Dwass
         // case on the same sheet.
         h.Control = [](int& c) {
           EXPECT_EQ(c, 1);  // the first flagged column at first
           c = 3;
           return true;
         };
       },
       "<<< Steelの方法 >>>\r\n"
        "選択された列\r\n"
        "第1列:対照\r\n"
        "第3列:低\r\n"
        "第4列:高\r\n"
        "第5列:B\r\n"
        "対照：第3列\r\n"
        "\r\n"
        "**：１％有意差あり。 *：５％有意差あり。 -：有意差なし。\r\n"
        "\r\n"
        "第3列 v.s. 第1列:-\tz=-2.357\tp=0.0514\r\n"
        "第3列 v.s. 第4列:-\tz=1.474\tp=0.3385\r\n"
        "第3列 v.s. 第5列:-\tz=-1.775\tp=0.1953\r\n"
        "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = c.Make();
    // A new host for each case, so no dialog answer or message carries over from the one before.
    ScriptedHost host;
    c.Script(host);
    // A failure here ends the whole test, so the cases after it are not run; a report mismatch
    // below lets the loop go on.
    ASSERT_EQ(RunAnalysis(c.Id, *wb, host), Outcome::Reported);
    EXPECT_REPORT(wb->Results.View(), c.Report);
    // The lines about comparisons not being made belong to the report text, so even those cases
    // must show no message.
    EXPECT_TRUE(host.Messages.empty());
  }
}

// Both runs use the same workbook, because the remembered control lives in its options.
TEST(ComparisonReports, SteelAsksForTheControlAmongTheFlaggedGroupsAndKeepsIt) {
  auto wb = RankGroups();
  ScriptedHost host;
  host.Control = [](int& c) { return c = 4, true; };
  ASSERT_EQ(RunAnalysis(cmd::Steel, *wb, host), Outcome::Reported);
  ASSERT_EQ(host.ControlsOffered.size(), 1u);
  // Column 2 holds data but is not flagged, so it must not be on offer.
  EXPECT_EQ(host.ControlsOffered[0], (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(wb->Options.SteelControl, 4);
  // Offered first the next time; a cancelled dialog leaves the report alone.
  int offered = 0;
  // Records what the dialog is opened with, then returns false to cancel.
  host.Control = [&](int& c) { return offered = c, false; };
  // Copied into a string, so that the later comparison is with the text as it stood before the
  // second run.
  const std::string before(wb->Results.View());
  EXPECT_EQ(RunAnalysis(cmd::Steel, *wb, host), Outcome::Cancelled);
  // Without the stored choice this would be 1, the first flagged column.
  EXPECT_EQ(offered, 4);
  EXPECT_EQ(std::string(wb->Results.View()), before);
}

// Crosses every refusal with the three rank commands, which must give the same message for the
// same sheet. The number of groups is checked before Steel opens its dialog; the empty group and
// the groups of one value are found after it.
TEST(ComparisonReports, RankComparisonsRefuseAsKruskalWallisDoes) {
  struct Refusal {
    std::vector<test::ColumnTexts> Columns;
    std::vector<int> Flags;
    std::string Message;
    bool Asked;  // the control dialog opened before the refusal (Steel)
  };
  const Refusal refusals[] = {
      {{{"a", "1"}, {"b", "2"}}, {1, 2}, "３群以上のデータ設定をおこなってください。", false},
      {{{"a", "1", "2"}, {"b"}, {"c", "3"}}, {1, 2, 3}, "データのない群があります。計算できません。", true},
      {{{"a", "1"}, {"b", "2"}, {"c", "3"}}, {1, 2, 3}, "どの群もデータが１個だけのため、計算できません。", true},
  };
  for (const Refusal& r : refusals)
    for (int id : {cmd::KruskalWallis, cmd::SteelDwass, cmd::Steel}) {
      SCOPED_TRACE(r.Message + " " + std::to_string(id));
      auto wb = Sheet(r.Columns);
      for (int c : r.Flags) wb->GroupFlags[c] = 1;
      ScriptedHost host;
      // Accepts the offered control unchanged. It is set for all three commands, and the count
      // below shows that the other two never open the dialog.
      host.Control = [](int&) { return true; };
      EXPECT_EQ(RunAnalysis(id, *wb, host), Outcome::Refused);
      // Has to stop the test on failure, since the next line reads the first message.
      ASSERT_EQ(host.Texts().size(), 1u);
      EXPECT_EQ(host.Texts()[0], r.Message);
      // The condition groups as (Steel and Asked) ? 1 : 0, so for the other commands the expected
      // count is 0 whatever Asked says.
      EXPECT_EQ(host.ControlsOffered.size(), id == cmd::Steel && r.Asked ? 1u : 0u);
    }
}

}  // namespace
}  // namespace dalvora
