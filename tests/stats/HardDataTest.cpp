// Data with many constant leading digits and a small scatter, shaped like the
// standard accuracy benchmarks of statistical software: a column near 1000000
// or 10000000 whose values differ in the first decimal, nine groups near
// 1000000 or 1000000000000, a regression on x = 10000001 to 10000020. Their
// exact results follow from the construction and are computed here with
// whole numbers (the values in tenths); every printed digit must match them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScriptedHost.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/OneWayAnova.h"
#include "stats/OutlierTests.h"
#include "stats/Regression.h"
#include "stats/AnalysisInput.h"
#include "stats/TwoSampleTests.h"
#include "stats/TwoWayAnova.h"

namespace dalvora {
namespace {

using test::ScriptedHost;

__extension__ typedef __int128 Wide;

// An exact rational number.
struct Exact {
  Wide Num = 0, Den = 1;
  long double Value() const { return static_cast<long double>(Num) / static_cast<long double>(Den); }
};

Exact Minus(Exact a, Exact b) { return {a.Num * b.Den - b.Num * a.Den, a.Den * b.Den}; }
Exact Over(Exact a, Wide d) { return {a.Num, a.Den * d}; }

// Σ (x - mean)² of values given in tenths, x = t / 10: (n Σt² - (Σt)²) / (100 n).
Exact SquaredDeviations(const std::vector<Wide>& tenths) {
  Wide n = static_cast<Wide>(tenths.size()), s1 = 0, s2 = 0;
  for (Wide t : tenths) s1 += t, s2 += t * t;
  return {n * s2 - s1 * s1, 100 * n};
}

// The text of t tenths ("10000000.2" for t = 100000002).
std::string Tenths(Wide t) {
  const long long whole = static_cast<long long>(t / 10), tenth = static_cast<long long>(t % 10);
  return std::to_string(whole) + "." + std::to_string(tenth);
}

// printf's %W.DLf of a long double.
std::string Fixed(long double v, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.*Lf", width, decimals, v);
  return buffer;
}

bool Holds(const ResultText& out, const std::string& utf8) {
  return std::string(out.View()).find(Sj(utf8)) != std::string::npos;
}

// The number printed after `key` (such as "SA=") in the report.
double After(const ResultText& out, const char* key) {
  const std::string text(out.View());
  const size_t at = text.find(key);
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + std::strlen(key), nullptr);
}

// One value 0.2 above the offset, then 0.1 and 0.3 above it in turn: 299
// values (the sheet's 300 rows hold no more beside the 299 a text file can),
// mean offset + 0.2, squared deviations 298 * 0.01 and so SD (n - 1) 0.1.
TEST(HardData, DescriptiveStatisticsWithLargeOffsets) {
  for (long long offset : {0LL, 1000000LL, 10000000LL}) {
    const Wide base = static_cast<Wide>(offset) * 10;
    std::vector<Wide> tenths{base + 2};
    for (int i = 0; i < 298; ++i) tenths.push_back(base + (i % 2 == 0 ? 1 : 3));
    Workbook wb;
    for (size_t r = 0; r < tenths.size(); ++r) wb.Columns[1].SetText(static_cast<int>(r) + 1, Tenths(tenths[r]).c_str());
    ScriptedHost host;
    ASSERT_EQ(RunAnalysis(cmd::Descriptive, wb, host), Outcome::Reported) << offset;

    const long double n = 299, squares = SquaredDeviations(tenths).Value();
    const long double mean = (base + 2) / 10.0L, max = (base + 3) / 10.0L, min = (base + 1) / 10.0L;
    const long double sd = std::sqrt(squares / (n - 1));
    const std::string counts = " 299\t\t" + Fixed(mean, 6, 6) + "\t" + Fixed(max, 6, 6) + "\t" + Fixed(min, 6, 6) +
                               "\t" + Fixed(mean, 6, 6) + "\r\n";
    const std::string spread = Fixed(std::sqrt(squares / n), 6, 6) + "\t" + Fixed(sd, 6, 6) + "\t" +
                               Fixed(sd / std::sqrt(n), 6, 6) + "\r\n";
    EXPECT_TRUE(Holds(wb.Results, counts)) << offset << "\n" << wb.Results.View();
    EXPECT_TRUE(Holds(wb.Results, spread)) << offset << "\n" << wb.Results.View();
  }
}

// Nine groups: the first centred on offset + 1.4, then 1.3 and 1.5 in turn;
// each group its centre once, then 0.1 below and above it in turn. With 21
// values a group SA = 1.68, SE = 1.8, F = 21; with 201, 16.08, 18 and 201.
struct GroupDesign {
  Workbook Wb;
  Exact ST, SA, SE;
  int N = 0;
};

void Build(GroupDesign& d, long long offset, int size) {
  const Wide base = static_cast<Wide>(offset) * 10;
  const int centres[9] = {14, 13, 15, 13, 15, 13, 15, 13, 15};
  std::vector<Wide> all;
  Exact within{0, 100 * static_cast<Wide>(size)};
  for (int g = 0; g < 9; ++g) {
    std::vector<Wide> group{base + centres[g]};
    for (int i = 1; i < size; ++i) group.push_back(base + centres[g] + (i % 2 == 1 ? -1 : 1));
    for (int r = 0; r < size; ++r) d.Wb.Columns[g + 1].SetText(r + 1, Tenths(group[r]).c_str());
    d.Wb.GroupFlags[g + 1] = 1;
    within.Num += SquaredDeviations(group).Num;  // the same denominator 100 n for every group
    all.insert(all.end(), group.begin(), group.end());
  }
  d.N = static_cast<int>(all.size());
  d.ST = SquaredDeviations(all);
  d.SE = within;
  d.SA = Minus(d.ST, d.SE);
}

TEST(HardData, OneWayAnovaOfNineGroupsPrintsTheExactTable) {
  for (int size : {21, 201}) {
    std::string comparisonsAtZero;
    for (long long offset : {0LL, 1000000LL, 1000000000000LL}) {
      GroupDesign d;
      Build(d, offset, size);
      ScriptedHost host;
      host.OneWay = [](OneWaySettings& s) {
        s.Compare = {1, 1, 1};
        return true;
      };
      const std::string where = std::to_string(size) + " a group, offset " + std::to_string(offset);
      ASSERT_EQ(RunAnalysis(cmd::OneWayAnova, d.Wb, host), Outcome::Reported) << where;
      const int dfA = 8, dfE = d.N - 9;
      const Exact va = Over(d.SA, dfA), ve = Over(d.SE, dfE);
      const long double f = va.Value() / ve.Value();
      const std::string report(d.Wb.Results.View());
      const std::string comparisons = report.substr(report.find("[Tukey"));
      if (offset == 0) comparisonsAtZero = comparisons;
      // The verdicts of all three methods do not depend on the offset.
      EXPECT_TRUE(comparisons == comparisonsAtZero) << where;
      if (offset < 1000000000000LL) {
        EXPECT_TRUE(Holds(d.Wb.Results, "全体変動\tS=" + Fixed(d.ST.Value(), 6, 3) + "\t" + std::to_string(d.N - 1)))
            << where << "\n" << report;
        EXPECT_TRUE(Holds(d.Wb.Results, "因子間変動\tSA=" + Fixed(d.SA.Value(), 6, 3) + "\t8\tVA=" +
                                            Fixed(va.Value(), 6, 2) + "\tFA=" + Fixed(f, 6, 3) + "**\tp<0.0001\r\n"))
            << where << "\n" << report;
        EXPECT_TRUE(Holds(d.Wb.Results, "誤差変動\tSE=" + Fixed(d.SE.Value(), 6, 3) + "\t" + std::to_string(dfE) +
                                            "\tVE=" + Fixed(ve.Value(), 6, 3) + "\r\n"))
            << where << "\n" << report;
      } else {
        // Values near 1e12 keep their tenths only to about 1e-4 in a double.
        const std::pair<const char*, long double> printed[] = {
            {"S=", d.ST.Value()}, {"SA=", d.SA.Value()}, {"SE=", d.SE.Value()}, {"FA=", f}};
        for (const auto& [key, exact] : printed)
          EXPECT_NEAR(After(d.Wb.Results, key), exact, 1e-3 * exact) << where << " " << key << "\n" << report;
      }
    }
  }
}

// x = 10000001 to 10000020 and y in tenths: a = Sxy / Sxx, b = mean y - a
// mean x and r² = Sxy² / (Sxx Syy), all from exact sums.
TEST(HardData, RegressionLineOnLargeXPrintsTheExactLine) {
  const int pattern[10] = {3, -2, 1, -1, 0, 2, -3, 1, 0, -1};
  std::vector<Wide> x, y;  // x whole, y in tenths
  for (int i = 1; i <= 20; ++i) {
    x.push_back(10000000 + i);
    y.push_back(100 + 5 * i + pattern[(i - 1) % 10]);
  }
  const Wide n = 20;
  Wide sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (int i = 0; i < 20; ++i) {
    sx += x[i], sy += y[i], sxx += x[i] * x[i], syy += y[i] * y[i], sxy += x[i] * y[i];
  }
  // Sxx n, 100 Syy n and 10 Sxy n as whole numbers.
  const Wide cxx = n * sxx - sx * sx, cyy = n * syy - sy * sy, cxy = n * sxy - sx * sy;
  const Exact a{cxy, 10 * cxx};
  const Exact b = Minus(Exact{sy, 10 * n}, Exact{a.Num * sx, a.Den * n});
  const long double r = std::sqrt(Exact{cxy * cxy, cxx * cyy}.Value());

  Workbook shifted, plain;
  for (int i = 0; i < 20; ++i) {
    shifted.Columns[1].SetText(i + 1, std::to_string(static_cast<long long>(x[i])).c_str());
    plain.Columns[1].SetText(i + 1, std::to_string(i + 1).c_str());
    shifted.Columns[2].SetText(i + 1, Tenths(y[i]).c_str());
    plain.Columns[2].SetText(i + 1, Tenths(y[i]).c_str());
  }
  ScriptedHost host;
  ASSERT_EQ(RunAnalysis(cmd::RegressionLine, shifted, host), Outcome::Reported);
  ASSERT_EQ(RunAnalysis(cmd::RegressionLine, plain, host), Outcome::Reported);
  ASSERT_LT(b.Value(), 0);
  EXPECT_TRUE(Holds(shifted.Results, "y=" + Fixed(a.Value(), 6, 6) + "x" + Fixed(b.Value(), 6, 6) + "\t相関係数r=" +
                                         Fixed(r, 6, 6) + "\r\n"))
      << shifted.Results.View();
  // Moving x does not move the slope, r or its test.
  const std::string moved(shifted.Results.View()), unmoved(plain.Results.View());
  const std::string test = Sj("[両側検定]");
  EXPECT_EQ(moved.substr(moved.find(test)), unmoved.substr(unmoved.find(test)));
  EXPECT_TRUE(Holds(plain.Results, "y=" + Fixed(a.Value(), 6, 6) + "x+"));
}


// Every analysis built on sums of squares: the same data moved by a large
// offset give the same statistics, since none of them depends on where the
// values lie. Values in tenths near 1e6 keep about 9 digits of their scatter
// in a double, near 1e9 about 6.
struct Statistics {
  std::vector<double> Values;
  std::vector<std::string> Names;
  void Add(const char* name, double v) { Names.push_back(name), Values.push_back(v); }
};

Statistics AllStatistics(long long offset) {
  const Wide base = static_cast<Wide>(offset) * 10;
  Workbook wb;
  auto fill = [&](int col, const std::vector<int>& tenths) {
    for (size_t r = 0; r < tenths.size(); ++r)
      wb.Columns[col].SetText(static_cast<int>(r) + 1, Tenths(base + tenths[r]).c_str());
  };
  fill(1, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8});
  fill(2, {5, 10, 4, 11, 5, 11, 4, 11, 5, 11, 7, 8});
  fill(3, {12, 14, 13, 15, 14, 16});  // groups of the one-way designs
  fill(4, {15, 16, 15, 18, 17, 19});
  fill(5, {11, 12, 14, 12, 13, 15});
  fill(6, {10, 12, 11, 13});  // cells of the two-factor grid
  fill(7, {15, 14, 16});
  fill(8, {11, 13, 12, 12, 14});
  fill(9, {20, 18, 19, 21});
  fill(10, {1, 3, 2, 4});  // a 4 x 3 table without repetition
  fill(11, {4, 5, 6, 9});
  fill(12, {2, 3, 4, 5});
  wb.XCol = 1;
  wb.YCol = 2;
  Statistics s;
  const FTestResult f = ComputeFTest(GatherColumn(wb, wb.XCol), GatherColumn(wb, wb.YCol));
  s.Add("F", f.F);
  const TTestResult paired = ComputePairedT(GatherPairs(wb)), unpaired = ComputeUnpairedT(GatherColumn(wb, wb.XCol), GatherColumn(wb, wb.YCol));
  s.Add("paired t", paired.T);
  s.Add("paired required size", paired.TwoSidedPower.Required);
  s.Add("unpaired t", unpaired.T);
  s.Add("unpaired Welch", unpaired.Welch);
  s.Add("unpaired required size", unpaired.TwoSidedPower.Required);
  wb.XCol = 6;
  wb.YCol = 9;
  s.Add("Welch t", ComputeUnpairedT(GatherColumn(wb, wb.XCol), GatherColumn(wb, wb.YCol)).T);
  s.Add("Welch df", ComputeUnpairedT(GatherColumn(wb, wb.XCol), GatherColumn(wb, wb.YCol)).RawDf);
  wb.XCol = 1;
  wb.YCol = 2;
  s.Add("slope", RegressionSlope(wb));
  s.Add("r", CorrelationR(wb));
  for (int col : {1, 2}) {
    const OutlierResult g = ComputeGrubbsSmirnov(GatherColumn(wb, col)), t = ComputeThompson(GatherColumn(wb, col));
    s.Add("Grubbs max", g.MaxStatistic);
    s.Add("Grubbs min", g.MinStatistic);
    s.Add("Thompson max", t.MaxStatistic);
    s.Add("Thompson min", t.MinStatistic);
  }
  for (int c = 3; c <= 5; ++c) wb.GroupFlags[c] = 1;
  for (unsigned repeated : {0u, 1u}) {
    OneWaySettings settings;
    settings.Factorial = 1 - repeated;
    settings.Repeated = repeated;
    const OneWayResult one = ComputeOneWay(GatherGroups(wb), settings);
    s.Add("one-way refused", !one.Refusal.empty());
    s.Add("one-way SA", one.SA);
    s.Add("one-way SE", one.SE);
    s.Add("one-way ST", one.ST);
  }
  wb.TwoFactorGrid[0][0] = 6;
  wb.TwoFactorGrid[0][1] = 7;
  wb.TwoFactorGrid[1][0] = 8;
  wb.TwoFactorGrid[1][1] = 9;
  const RepResult rep = ComputeRep(GatherGrid(wb), CompareSettings{});
  s.Add("with repetition refused", !rep.Refusal.empty());
  for (double v : {rep.SA, rep.SB, rep.SAB, rep.SE, rep.PooledVE}) s.Add("with repetition", v);
  wb.SetCurrentCell(10, 1);
  wb.SetSelectionEnd(12, 4);
  const NoRepResult noRep = ComputeNoRep(GatherSelection(wb), CompareSettings{});
  s.Add("without repetition refused", !noRep.Refusal.empty());
  for (double v : {noRep.SR, noRep.SC, noRep.SE}) s.Add("without repetition", v);
  return s;
}

TEST(HardData, EveryAnalysisGivesTheSameStatisticsWhateverTheOffset) {
  const Statistics plain = AllStatistics(0);
  for (const auto& [offset, tolerance] : {std::pair{1000000LL, 1e-8}, std::pair{1000000000LL, 1e-5}}) {
    const Statistics moved = AllStatistics(offset);
    for (size_t i = 0; i < plain.Values.size(); ++i) {
      const double expected = plain.Values[i];
      ASSERT_TRUE(std::isfinite(moved.Values[i])) << plain.Names[i] << " at " << offset;
      EXPECT_NEAR(moved.Values[i], expected, tolerance * std::fabs(expected)) << plain.Names[i] << " at " << offset;
    }
  }
}

// The curves fit a line after their transform: over x = 10000001 to
// 10000020 the logarithm and the reciprocal are as good as linear, so the
// curves' r is the line's (the reciprocal's with the sign turned).
TEST(HardData, CurvesOnLargeXKeepTheCorrelationOfTheLine) {
  const int pattern[10] = {3, -2, 1, -1, 0, 2, -3, 1, 0, -1};
  Workbook wb;
  for (int i = 1; i <= 20; ++i) {
    wb.Columns[1].SetText(i, std::to_string(10000000 + i).c_str());
    wb.Columns[2].SetText(i, Tenths(100 + 5 * i + pattern[(i - 1) % 10]).c_str());
  }
  const std::string r = Fixed(CorrelationR(wb), 6, 6);
  for (int curve : {1, 2, 6}) {
    ScriptedHost host;
    host.Curve = [curve](CurveSettings& s) {
      for (int i = 0; i < 6; ++i) s.Curves[i] = i + 1 == curve ? 1 : 0;
      return true;
    };
    ASSERT_EQ(RunAnalysis(cmd::RegressionCurve, wb, host), Outcome::Reported) << curve;
    EXPECT_TRUE(Holds(wb.Results, "\t相関係数r=" + std::string(curve == 6 ? "-" : "") + r + "\r\n"))
        << curve << "\n" << wb.Results.View();
  }
}

// "No variation" means none to the precision the values carry: additive
// tables and constant differences of decimals near 1e6 or 1e9 are refused as
// before, and a single value 0.1 away from that is a variation like any other.
TEST(HardData, NoVariationIsJudgedAtThePrecisionOfTheValues) {
  const std::string noError = "誤差変動が０のため、分散比を計算できません。";
  struct Case {
    const char* Name;
    int Command;
    std::string Refusal;
  };
  const Case cases[] = {
      {"additive levels and subjects", cmd::OneWayAnova, noError},
      {"additive table without repetition", cmd::TwoWayNoRep, noError},
      {"constant cells", cmd::TwoWayRep, noError},
      {"constant difference", cmd::PairedT, "ＸとＹの差がすべて同じ値で差の分散が０のため、ｔ値を計算できません。"},
  };
  for (long long offset : {1000000LL, 1000000000LL}) {
    for (bool disturbed : {false, true}) {
      const Wide base = static_cast<Wide>(offset) * 10;
      Workbook wb;
      // Rows are subjects 0.0, 0.3, 1.7, 2.4 above the offset; columns add 0.1, 0.5, 1.2.
      const int subjects[4] = {0, 3, 17, 24}, levels[3] = {1, 5, 12};
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
          wb.Columns[c + 1].SetText(r + 1, Tenths(base + subjects[r] + levels[c] + (disturbed && r + c == 0)).c_str());
      for (int c = 4; c <= 7; ++c)  // constant cells of a 2 x 2 grid
        for (int r = 1; r <= 3; ++r)
          wb.Columns[c].SetText(r, Tenths(base + 7 * c + (disturbed && c == 4 && r == 1)).c_str());
      for (int c = 1; c <= 3; ++c) wb.GroupFlags[c] = 1;
      wb.TwoFactorGrid[0][0] = 4;
      wb.TwoFactorGrid[0][1] = 5;
      wb.TwoFactorGrid[1][0] = 6;
      wb.TwoFactorGrid[1][1] = 7;
      for (const Case& c : cases) {
        ScriptedHost host;
        host.OneWay = [](OneWaySettings& s) {
          s.Factorial = 0;
          s.Repeated = 1;
          return true;
        };
        host.TwoWayNoRep = host.TwoWayRep = [](CompareSettings&) { return true; };
        wb.Results.Clear();
        wb.SetCurrentCell(1, 1);
        wb.SetSelectionEnd(3, 4);
        const std::string where = std::string(c.Name) + " at " + std::to_string(offset) + (disturbed ? ", disturbed" : "");
        if (disturbed) {
          EXPECT_EQ(RunAnalysis(c.Command, wb, host), Outcome::Reported) << where;
          EXPECT_TRUE(host.Messages.empty()) << where;
        } else {
          EXPECT_EQ(RunAnalysis(c.Command, wb, host), Outcome::Refused) << where;
          EXPECT_EQ(host.Texts(), std::vector<std::string>{c.Refusal}) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace dalvora
