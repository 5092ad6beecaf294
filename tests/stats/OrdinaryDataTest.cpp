// On ordinary data the sums of squares about the mean only shed rounding
// error: over many random data sets of the sizes and decimals people type,
// every sum the analyses print agrees with the same sum in long double, and
// prints the same digits, but where the exact value lies on a half of the
// last printed digit (there any computation in doubles may print either).
// The one-pass sums the analyses keep on such data print the same digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/CentredSums.h"
#include "model/Numbers.h"
#include "model/Workbook.h"
#include "stats/OneWayAnova.h"
#include "stats/TwoWayAnova.h"

namespace dalvora {
namespace {

using Long = long double;

Long Sq(Long x) { return x * x; }

// Σ (x - mean)² in long double, by the definition.
Long Squares(const std::vector<Long>& v) {
  Long mean = 0, s = 0;
  for (Long x : v) mean += x;
  mean /= v.size();
  for (Long x : v) s += Sq(x - mean);
  return s;
}

std::vector<Long> Values(const Workbook& wb, int col) {
  std::vector<Long> v;
  for (int r = 1; r <= Workbook::kLastRow; ++r)
    if (wb.Columns[col].IsData(r)) v.push_back(wb.Columns[col].Value(r));
  return v;
}

Long Mean(const std::vector<Long>& v) {
  Long s = 0;
  for (Long x : v) s += x;
  return s / v.size();
}

// A random data set: `columns` columns of `rows` values (or of random sizes
// from 3 to `rows`), with 0 to 3 decimals, around a centre a few spreads
// from zero, each column shifted a little.
struct Ordinary {
  std::mt19937 Random{20261220};

  void Fill(Workbook& wb, int columns, int rows, bool equalSizes) {
    const int decimals = Pick(0, 3);
    const double spread = std::vector<double>{0.5, 2, 10, 40, 300}[Pick(0, 4)];
    const double centre = spread * Pick(0, 8);
    std::normal_distribution<double> scatter(0, spread);
    for (int c = 1; c <= columns; ++c) {
      const double shift = scatter(Random) * Pick(0, 2) / 2;
      const int n = equalSizes ? rows : Pick(3, rows);
      for (int r = 1; r <= n; ++r)
        wb.Columns[c].SetText(r, Format("%.*f", decimals, centre + shift + scatter(Random)).c_str());
    }
  }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Random); }
};

struct Agreement {
  int Ties = 0;
  // The data set's number of values and largest magnitude.
  int Count = 0;
  Long Magnitude = 0;

  void Measure(const Workbook& wb, int columns) {
    Count = 0;
    Magnitude = 0;
    for (int c = 1; c <= columns; ++c)
      for (Long x : Values(wb, c)) ++Count, Magnitude = std::fmax(Magnitude, std::fabs(x));
  }

  // Whether the sums checked are those about the mean; otherwise they are
  // the ones the analysis chose, on these data the one-pass form.
  bool Centred = true;

  // `computed` is as close to `reference` as doubles allow: a few units of
  // its own last place, plus what means known to a few units of the data's
  // last place bring to a sum of squares of deviations from them (the one
  // pass form loses about Count * Magnitude² units instead, so it is held
  // to the printing alone). And it prints the same with `decimals` unless
  // `reference` lies on a half.
  void Check(double computed, Long reference, int decimals, const std::string& what) {
    const Long unit = 16 * std::numeric_limits<double>::epsilon();
    const Long error = std::fabs(computed - reference);
    const Long allowed = unit * (std::fabs(reference) + 2 * std::sqrt(Count * std::fabs(reference)) * Magnitude);
    if (Centred) {
      EXPECT_LE(error, allowed) << what << " computed " << computed << " reference "
                                << static_cast<double>(reference);
    }
    const Long digit = std::pow(10.0L, -decimals);
    const Long fraction = reference / digit - std::floor(reference / digit);
    if (std::fabs(fraction - 0.5L) < 1e-9L * std::fabs(reference / digit)) {
      ++Ties;
      return;
    }
    EXPECT_EQ(Format("%6.*f", decimals, computed), Format("%6.*f", decimals, static_cast<double>(reference)))
        << what;
  }
};

TEST(OrdinaryData, ColumnSumsAboutTheMeanAgreeWithLongDouble) {
  Ordinary data;
  Agreement agree;
  for (int set = 0; set < 300; ++set) {
    Workbook wb;
    data.Fill(wb, 2, data.Pick(3, 300), true);
    agree.Measure(wb, 2);
    const std::vector<Long> x = Values(wb, 1), y = Values(wb, 2);
    agree.Check(wb.ColumnSd(1), std::sqrt(Squares(x) / (x.size() - 1)), 6, "SD");
    agree.Check(wb.ColumnSdN(1), std::sqrt(Squares(x) / x.size()), 6, "SD of n");
    const CentredPairs p = wb.XYCentred();
    const Long mx = Mean(x), my = Mean(y);
    Long products = 0;
    for (size_t i = 0; i < x.size(); ++i) products += (x[i] - mx) * (y[i] - my);
    // Products may cancel among themselves; their error is bounded by the
    // squares they come from.
    const Long bound = std::sqrt(Squares(x) * Squares(y));
    EXPECT_LE(std::fabs(p.Products - products), 16 * std::numeric_limits<double>::epsilon() * bound) << set;
    agree.Check(p.Y.Squares, Squares(y), 3, "Syy");
  }
}

TEST(OrdinaryData, AnalysisOfVarianceSumsAgreeWithLongDouble) {
  Ordinary data;
  Agreement agree;
  for (int set = 0; set < 300; ++set) {
    const int k = data.Pick(3, 8);
    const bool balanced = data.Pick(0, 1) == 1;
    const int rows = data.Pick(3, balanced ? 60 : 40);
    Workbook wb;
    data.Fill(wb, k, rows, balanced);
    agree.Measure(wb, k);
    for (int c = 1; c <= k; ++c) wb.GroupFlags[c] = 1;
    std::vector<std::vector<Long>> groups;
    std::vector<Long> all;
    for (int c = 1; c <= k; ++c) {
      groups.push_back(Values(wb, c));
      all.insert(all.end(), groups.back().begin(), groups.back().end());
    }
    const Long grand = Mean(all);
    Long sa = 0, se = 0;
    for (const auto& g : groups) sa += g.size() * Sq(Mean(g) - grand), se += Squares(g);

    for (const SumsForm form : {SumsForm::Centred, SumsForm::Chosen}) {
      agree.Centred = form == SumsForm::Centred;
      OneWaySettings factorial;
      const OneWayResult one = ComputeOneWay(GatherGroups(wb), factorial, form);
      ASSERT_TRUE(one.Refusal.empty()) << set;
      agree.Check(one.ST, Squares(all), 3, "ST");
      agree.Check(one.SA, sa, 3, "SA");
      agree.Check(one.SE, se, 3, "SE");

      if (balanced) {
        // Repeated measures: the residual once levels and subjects are out.
        OneWaySettings repeated;
        repeated.Factorial = 0;
        repeated.Repeated = 1;
        const OneWayResult rm = ComputeOneWay(GatherGroups(wb), repeated, form);
        ASSERT_TRUE(rm.Refusal.empty()) << set;
        Long residual = 0;
        for (int r = 0; r < rows; ++r) {
          Long subject = 0;
          for (const auto& g : groups) subject += g[r];
          subject /= k;
          for (const auto& g : groups) residual += Sq(g[r] - Mean(g) - subject + grand);
        }
        agree.Check(rm.SE, residual, 3, "repeated SE");

        // The same values as a table without repetition: columns by rows.
        wb.SetCurrentCell(1, 1);
        wb.SetSelectionEnd(k, rows);
        const NoRepResult table = ComputeNoRep(GatherSelection(wb), CompareSettings{}, form);
        ASSERT_TRUE(table.Refusal.empty()) << set;
        Long sr = 0, sc = 0;
        for (int r = 0; r < rows; ++r) {
          Long m = 0;
          for (const auto& g : groups) m += g[r];
          sr += k * Sq(m / k - grand);
        }
        for (const auto& g : groups) sc += rows * Sq(Mean(g) - grand);
        agree.Check(table.SR, sr, 3, "SR");
        agree.Check(table.SC, sc, 3, "SC");
        agree.Check(table.SE, residual, 3, "SE without repetition");
      }

      if (k >= 4) {
        // Columns 1 to 4 as the 2 x 2 cells of a design with repetition.
        wb.TwoFactorGrid[0][0] = 1;
        wb.TwoFactorGrid[1][0] = 2;
        wb.TwoFactorGrid[0][1] = 3;
        wb.TwoFactorGrid[1][1] = 4;
        const RepResult rep = ComputeRep(GatherGrid(wb), CompareSettings{}, form);
        ASSERT_TRUE(rep.Refusal.empty()) << set;
        const Long m11 = Mean(groups[0]), m21 = Mean(groups[1]), m12 = Mean(groups[2]), m22 = Mean(groups[3]);
        Long harmonic = 0;
        for (int j = 0; j < 4; ++j) harmonic += 1.0L / groups[j].size();
        const Long nh = 4 / harmonic, g = (m11 + m21 + m12 + m22) / 4;
        agree.Check(rep.SA, nh * 2 * (Sq((m11 + m12) / 2 - g) + Sq((m21 + m22) / 2 - g)), 3, "SA with repetition");
        agree.Check(rep.SB, nh * 2 * (Sq((m11 + m21) / 2 - g) + Sq((m12 + m22) / 2 - g)), 3, "SB with repetition");
        agree.Check(rep.SAB, nh * 4 * Sq((m11 - m21 - m12 + m22) / 4), 3, "SAB");
        agree.Check(rep.SE, Squares(groups[0]) + Squares(groups[1]) + Squares(groups[2]) + Squares(groups[3]), 3,
                    "SE with repetition");
      }
    }
  }
  RecordProperty("ties", agree.Ties);
}

}  // namespace
}  // namespace dalvora
