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
#include "model/Cp932.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"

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
    ASSERT_EQ(RunAnalysis(101, wb, host), Outcome::Reported) << offset;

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
      ASSERT_EQ(RunAnalysis(109, d.Wb, host), Outcome::Reported) << where;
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
  ASSERT_EQ(RunAnalysis(102, shifted, host), Outcome::Reported);
  ASSERT_EQ(RunAnalysis(102, plain, host), Outcome::Reported);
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

}  // namespace
}  // namespace dalvora
