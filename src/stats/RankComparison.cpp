/*
 * Compares groups two at a time by their joint ranks and adjusts the p values for the number of
 * comparisons. PairRankZ supplies the z of a pair; Steel-Dwass refers it to the studentized range
 * over all pairs, Steel to the joint distribution of the treatments against one control. In both
 * commands the Check callback fills local variables that Compute reads through reference captures,
 * so Check has to run before Compute.
 */
#include "stats/RankComparison.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Report.h"
#include "stats/AnalysisInput.h"
#include "stats/ManyToOneT.h"
#include "stats/RankTests.h"
#include "stats/ReportJson.h"
#include "stats/ReportRun.h"
#include "stats/StudentizedRange.h"

namespace dalvora {
namespace {

// Holds a computed probability within 0 to 1, since one minus a numerical result can land slightly
// outside. A NaN fails both comparisons and passes through unchanged.
double Capped(double p) { return p > 1 ? 1 : (p < 0 ? 0 : p); }

// Starts a result with the columns and captions in group order; Control stays 0 and Pairs empty
// until the caller fills them.
RankComparisonResult Columns(const std::vector<GroupValues>& groups) {
  RankComparisonResult r;
  for (const GroupValues& g : groups) {
    r.Cols.push_back(g.Col);
    r.Labels.push_back(g.Label);
  }
  return r;
}

void WriteHead(ResultText& out, const char* title, const RankComparisonResult& r) {
  out.Append(Sj(title));
  ReportLine(out, "選択された列\r\n");
  for (size_t j = 0; j < r.Cols.size(); ++j) ReportLine(out, "第%d列:%s\r\n", r.Cols[j], r.Labels[j].c_str());
}

void WritePairs(ResultText& out, const RankComparisonResult& r) {
  ReportLine(out, "\r\n");
  out.Append(Sj(kComparisonLegend));
  for (const AdjustedPair& p : r.Pairs) WriteAdjustedPair(out, SectionForm::Plain, p, 'z');
  ReportLine(out, "\r\n");
}

}  // namespace

double PairRankZ(const std::vector<double>& first, const std::vector<double>& second) {
  struct Item {
    double Value;
    bool First;
  };
  std::vector<Item> all;
  all.reserve(first.size() + second.size());
  for (double v : first) all.push_back({v, true});
  for (double v : second) all.push_back({v, false});
  // Sorting by value alone is enough: the order among equal values does not matter, as they all
  // receive the same mid-rank.
  std::sort(all.begin(), all.end(), [](const Item& a, const Item& b) { return a.Value < b.Value; });
  const double n = static_cast<double>(all.size()), n1 = static_cast<double>(first.size());
  double rankSum = 0, ties = 0;
  for (size_t i = 0; i < all.size();) {
    size_t j = i;
    while (j < all.size() && all[j].Value == all[i].Value) ++j;
    // Positions i to j - 1 hold one run of equal values, ranks i + 1 to j. For 1, 2, 2, 3 the run
    // of 2s has i = 1 and j = 3, so the mid-rank is 2.5 and the run adds 8 - 2 = 6 to ties.
    const double t = static_cast<double>(j - i), midRank = (i + 1 + j) / 2.0;
    for (size_t m = i; m < j; ++m)
      if (all[m].First) rankSum += midRank;
    ties += t * t * t - t;
    i = j;
  }
  const double expected = n1 * (n + 1) / 2;
  // For {1, 2} against {3, 4} the rank sum is 3, expected 5 and the variance 4 / 12 * 5 = 1.667,
  // giving z = -1.549.
  const double variance = n1 * (n - n1) / 12 * ((n + 1) - ties / (n * (n - 1)));
  // When all values are equal, ties is n^3 - n and the variance cancels to 0. The negated test
  // also catches the NaN of 0 / 0 when n is 1.
  if (!(variance > 0)) return 0;
  return (rankSum - expected) / std::sqrt(variance);
}

RankComparisonResult ComputeSteelDwass(const std::vector<GroupValues>& groups) {
  RankComparisonResult r = Columns(groups);
  const int k = static_cast<int>(groups.size());
  // Pairs come out in the order (0,1), (0,2), (1,2) for three groups; each z is signed from the
  // side of the earlier group.
  for (int i = 0; i < k; ++i)
    for (int j = i + 1; j < k; ++j) {
      AdjustedPair p;
      p.First = groups[i].Col;
      p.Second = groups[j].Col;
      p.Statistic = PairRankZ(groups[i].Values, groups[j].Values);
      // erfc(|z| / sqrt(2)) is the two-sided normal tail, here before any adjustment.
      p.RawP = std::erfc(std::fabs(p.Statistic) / std::sqrt(2.0));
      // The factor sqrt(2) turns a standardized difference into the scale of a range, whose unit
      // is the deviation of a single mean. With k = 2 the adjusted p therefore agrees with RawP up
      // to the approximation.
      p.P = Capped(StudentizedRangeUpperTailFractional(std::sqrt(2.0) * std::fabs(p.Statistic), k,
                                                       std::numeric_limits<double>::infinity()));
      r.Pairs.push_back(p);
    }
  return r;
}

RankComparisonResult ComputeSteel(const std::vector<GroupValues>& groups, int control) {
  RankComparisonResult r = Columns(groups);
  // An index outside the groups yields a result with captions but no pairs, and Control left at 0.
  if (control < 0 || control >= static_cast<int>(groups.size())) return r;
  const GroupValues& c = groups[control];
  r.Control = c.Col;
  const double n0 = static_cast<double>(c.Values.size());
  std::vector<double> lambdas;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (static_cast<int>(i) == control) continue;
    AdjustedPair p;
    p.First = c.Col;
    p.Second = groups[i].Col;
    // The treatment goes first, so a positive z means it ranks above the control, although the
    // pair's First field names the control's column.
    p.Statistic = PairRankZ(groups[i].Values, c.Values);
    p.RawP = std::erfc(std::fabs(p.Statistic) / std::sqrt(2.0));
    r.Pairs.push_back(p);
    const double ni = static_cast<double>(groups[i].Values.size());
    // Treatments i and j correlate by lambda_i * lambda_j because they share the control. With 5
    // values in each group, lambda is sqrt(5 / 11) = 0.674 and the correlation 0.455.
    lambdas.push_back(std::sqrt(ni / (ni + n0 + 1)));
  }
  // A second pass is needed because each adjusted p depends on the lambdas of all treatments, not
  // just its own.
  for (AdjustedPair& p : r.Pairs) p.P = Capped(1 - ManyToOneInside(std::fabs(p.Statistic), lambdas, 0));
  return r;
}

void WriteSteelDwass(ResultText& out, const RankComparisonResult& r) {
  WriteHead(out, "<<< Steel-Dwassの方法 >>>\r\n", r);
  WritePairs(out, r);
}

void WriteSteel(ResultText& out, const RankComparisonResult& r) {
  WriteHead(out, "<<< Steelの方法 >>>\r\n", r);
  ReportLine(out, "対照：第%d列\r\n", r.Control);
  WritePairs(out, r);
}

// ------------------------------------------------------------- the commands

namespace {

// Reduces gathered columns to column number, caption and values, in the same order, so an index
// into one list is valid in the other.
std::vector<GroupValues> AsGroups(const std::vector<ColumnValues>& columns) {
  std::vector<GroupValues> groups;
  for (const ColumnValues& c : columns) groups.push_back({c.Col, c.Label, c.Values});
  return groups;
}

}  // namespace

Outcome SteelDwassTest(Workbook& wb, Host& host) {
  std::vector<ColumnValues> groups;
  return RunReport<RankComparisonResult>(wb, host,
                                         {.Check =
                                              [&] {
                                                groups = GatherGroups(wb);
                                                return CheckKruskalWallisGroups(groups);
                                              },
                                          .Compute = [&] { return ComputeSteelDwass(AsGroups(groups)); },
                                          .Write = WriteSteelDwass,
                                          .Wait = true,
                                          .JsonSections = {WriteSteelDwassJson}});
}

Outcome SteelTest(Workbook& wb, Host& host) {
  std::vector<ColumnValues> groups;
  std::vector<int> flagged;
  int index = 0;
  // The control is asked for only among three groups or more; the other
  // refusals of Kruskal-Wallis follow the dialog, as they follow its start.
  return RunReport<RankComparisonResult>(
      wb, host,
      {.CheckFirst =
           [&]() -> std::string {
             flagged = FlaggedColumns(wb);
             if (flagged.size() < 3) return "３群以上のデータ設定をおこなってください。";
             return {};
           },
       .Options =
           [&] {
             // Works on a local copy, so a cancelled dialog leaves the stored control untouched.
             // ControlOrFirst is applied again to the dialog's answer before it is stored.
             int column = ControlOrFirst(wb.Options.SteelControl, flagged);
             if (!host.EditControl(column, flagged)) return false;
             wb.Options.SteelControl = ControlOrFirst(column, flagged);
             return true;
           },
       .Check =
           [&] {
             groups = GatherGroups(wb);
             std::string refusal = CheckKruskalWallisGroups(groups);
             // Turns the control's sheet column into its position among the groups, which is what
             // ComputeSteel takes. Without a match the index ends at groups.size(), which
             // ComputeSteel answers with no pairs.
             for (index = 0; index < static_cast<int>(groups.size()); ++index)
               if (groups[index].Col == wb.Options.SteelControl) break;
             return refusal;
           },
       .Compute = [&] { return ComputeSteel(AsGroups(groups), index); },
       .Write = WriteSteel,
       .Wait = true,
       .JsonSections = {WriteSteelJson}});
}

}  // namespace dalvora
