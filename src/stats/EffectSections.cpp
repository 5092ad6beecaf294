#include "stats/EffectSections.h"

#include <cmath>
#include <string>

#include "model/Numbers.h"
#include "stats/AccurateDistributions.h"
#include "stats/EffectSizes.h"
#include "stats/ExactTests.h"
#include "stats/ReportSectionLines.h"

namespace dalvora {
namespace {

bool On(const Workbook& wb) { return wb.Options.Extras.EffectSizes; }

// The table's cells row by row, as the exact test and Kendall's W take them.
std::vector<double> RowMajor(const CellTable& t, int& rows, int& cols) {
  cols = static_cast<int>(t.Columns.size());
  rows = cols > 0 ? static_cast<int>(t.Columns[0].size()) : 0;
  std::vector<double> cells;
  cells.reserve(static_cast<size_t>(rows) * cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) cells.push_back(t.Columns[c][r]);
  return cells;
}

// Two-sided p of t at a df that may be fractional.
double TwoSidedT(double df, double t) { return 2 * StudentTCdf(df, -std::fabs(t)); }

// The line to paste for one effect of an analysis of variance.
void WriteAnovaApa(ResultText& out, const std::string& label, int df1, int df2, double f, double p,
                   const char* name, const Estimate& eta) {
  const std::string head = label.empty() ? ApaF(df1, df2, f) : label + " " + ApaF(df1, df2, f);
  WriteApaLine(out, {head, ApaP(p), ApaEffect(name, eta, true)});
}

// "%.1f" without the padding the report gives it: U and T of the rank tests.
std::string RankStatistic(double v) { return Format("%.1f", v); }

}  // namespace

ReportSection<DescriptiveResult> DescriptiveEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const DescriptiveResult& r) {
    if (!On(wb)) return;
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, ColumnLabel(r.Col), kMeanName, MeanInterval(r.Mean, r.Sd, r.Count), Digits::Six);
    WriteSectionEnd(out);
  };
}

ReportSection<FTestResult> FTestEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const FTestResult& r) {
    if (!On(wb)) return;
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", kVarianceRatioName, VarianceRatioInterval(r.F, r.DfX, r.DfY), Digits::Six);
    WriteSectionEnd(out);
  };
}

ReportSection<TTestResult> PairedTEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const TTestResult& r) {
    if (!On(wb)) return;
    const PairedColumns xy = GatherPairs(wb);
    const int n = static_cast<int>(xy.X.Values.size());
    double mean = 0, squares = 0;
    for (int i = 0; i < n; ++i) mean += xy.X.Values[i] - xy.Y.Values[i];
    if (n > 0) mean /= n;
    for (int i = 0; i < n; ++i) {
      const double e = xy.X.Values[i] - xy.Y.Values[i] - mean;
      squares += e * e;
    }
    const double sd = n > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
    const Estimate dz = CohenDz(mean, sd, n);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", kDifferenceName, PairedMeanDifference(mean, sd, n), Digits::Six);
    WriteEstimateLine(out, "", kDzName, dz, Digits::Three);
    WriteApaLine(out, {ApaT(r.Df, r.T, false), ApaP(r.TwoSided), ApaEffect("dz", dz, false)});
    WriteSectionEnd(out);
  };
}

ReportSection<TTestResult> UnpairedTEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const TTestResult& r) {
    if (!On(wb)) return;
    const ColumnSummary &x = r.X, &y = r.Y;
    const Estimate g = HedgesG(x.Mean, x.Sd, x.Count, y.Mean, y.Sd, y.Count);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", kDifferenceName,
                      UnpairedMeanDifference(x.Mean, x.Sd, x.Count, y.Mean, y.Sd, y.Count, r.Welch), Digits::Six);
    WriteEstimateLine(out, "", kGName, g, Digits::Three);
    // The report prints |t|; the line to paste gives it the sign of X - Y, as g has.
    const double t = x.Mean < y.Mean ? -r.T : r.T;
    if (r.Welch) {
      const double df = WelchDf(x.Sd, x.Count, y.Sd, y.Count);
      WriteApaLine(out, {ApaT(df, t, true), ApaP(TwoSidedT(df, t)), ApaEffect("g", g, false)});
    } else {
      WriteApaLine(out, {ApaT(r.Df, t, false), ApaP(r.TwoSided), ApaEffect("g", g, false)});
    }
    WriteSectionEnd(out);
  };
}

ReportSection<OneWayResult> OneWayEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const OneWayResult& r) {
    if (!On(wb)) return;
    const Estimate eta = PartialEtaSquared(r.FA, r.DfA, r.DfE);
    WriteEffectSectionTitle(out);
    if (r.Repeated) {
      WriteEstimateLine(out, "", kPartialEtaName, eta, Digits::Three);
    } else {
      WriteEstimateLine(out, "", kEtaName, eta, Digits::Three);
      WriteEstimateLine(out, "", kOmegaName, OmegaSquared(r.SA, r.DfA, r.VE, r.ST), Digits::Three);
    }
    WriteAnovaApa(out, "", r.DfA, r.DfE, r.FA, r.P, r.Repeated ? kPartialEtaName : kEtaName, eta);
    WriteSectionEnd(out);
  };
}

ReportSection<NoRepResult> NoRepEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const NoRepResult& r) {
    if (!On(wb)) return;
    const Estimate rows = PartialEtaSquared(r.FR, r.DfR, r.DfE);
    const Estimate cols = PartialEtaSquared(r.FC, r.DfC, r.DfE);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, kRowFactorLabel, kPartialEtaName, rows, Digits::Three);
    WriteEstimateLine(out, kColumnFactorLabel, kPartialEtaName, cols, Digits::Three);
    WriteAnovaApa(out, kRowFactorLabel, r.DfR, r.DfE, r.FR, r.PR, kPartialEtaName, rows);
    WriteAnovaApa(out, kColumnFactorLabel, r.DfC, r.DfE, r.FC, r.PC, kPartialEtaName, cols);
    WriteSectionEnd(out);
  };
}

ReportSection<RepResult> RepEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const RepResult& r) {
    if (!On(wb)) return;
    // The F the table prints, over the error of the table (pooled or not).
    const Estimate a = PartialEtaSquared(r.FA, r.DfA, r.DfE);
    const Estimate b = PartialEtaSquared(r.FB, r.DfB, r.DfE);
    const Estimate ab = PartialEtaSquared(r.FAB, r.DfAB, r.DfE);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, kFactorALabel, kPartialEtaName, a, Digits::Three);
    WriteEstimateLine(out, kFactorBLabel, kPartialEtaName, b, Digits::Three);
    WriteEstimateLine(out, kInteractionLabel, kPartialEtaName, ab, Digits::Three);
    WriteAnovaApa(out, kFactorALabel, r.DfA, r.DfE, r.FA, r.PA, kPartialEtaName, a);
    WriteAnovaApa(out, kFactorBLabel, r.DfB, r.DfE, r.FB, r.PB, kPartialEtaName, b);
    WriteAnovaApa(out, kInteractionLabel, r.DfAB, r.DfE, r.FAB, r.PAB, kPartialEtaName, ab);
    WriteSectionEnd(out);
  };
}

ReportSection<ChiSquareResult> ChiSquareEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const ChiSquareResult& r) {
    if (!On(wb)) return;
    int rows = 0, cols = 0;
    const std::vector<double> cells = RowMajor(GatherTable(wb, r.C1, r.R1, r.C2, r.R2), rows, cols);
    double n = 0;
    for (double v : cells) n += v;
    WriteEffectSectionTitle(out);
    if (rows == 2 && cols == 2) {
      WriteEstimateLine(out, "", kOddsRatioName, OddsRatio(cells[0], cells[1], cells[2], cells[3]), Digits::Three);
      WriteEstimateLine(out, "", kPhiName, Phi(cells[0], cells[1], cells[2], cells[3]), Digits::Three);
    } else {
      WriteEstimateLine(out, "", kCramerName, CramersV(r.ChiSquare, n, rows, cols), Digits::Three);
    }
    WriteFisherExactLine(out, FisherExact(cells, rows, cols));
    WriteApaLine(out, {ApaChiSquare(r.Df, n, r.ChiSquare), ApaP(r.P)});
    WriteSectionEnd(out);
  };
}

ReportSection<WilcoxonResult> WilcoxonEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const WilcoxonResult& r) {
    if (!On(wb)) return;
    // Every difference, zeros included: a zero difference rules the exact p out.
    const PairedColumns xy = GatherPairs(wb);
    std::vector<double> differences;
    for (size_t i = 0; i < xy.X.Values.size(); ++i) differences.push_back(xy.X.Values[i] - xy.Y.Values[i]);
    const Estimate rb = WilcoxonRankBiserial(r.TPlus, r.TMinus, r.N);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", kRankBiserialName, rb, Digits::Three);
    WriteExactRankLine(out, ExactTest::Wilcoxon, WilcoxonExact(differences));
    WriteApaLine(out, {ApaStatistic("T", RankStatistic(r.T)), ApaP(r.P), ApaEffect("r", rb, true)});
    WriteSectionEnd(out);
  };
}

ReportSection<MannWhitneyResult> MannWhitneyEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const MannWhitneyResult& r) {
    if (!On(wb)) return;
    const ColumnValues x = GatherColumn(wb, r.XCol), y = GatherColumn(wb, r.YCol);
    const Estimate rb = MannWhitneyRankBiserial(r.U, r.N1, r.N2);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", kRankBiserialName, rb, Digits::Three);
    WriteExactRankLine(out, ExactTest::MannWhitney, MannWhitneyExact(x.Values, y.Values));
    WriteApaLine(out, {ApaStatistic("U", RankStatistic(r.U)), ApaP(r.TwoSided), ApaEffect("r", rb, true)});
    WriteSectionEnd(out);
  };
}

ReportSection<KruskalWallisResult> KruskalWallisEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const KruskalWallisResult& r) {
    if (!On(wb)) return;
    const Estimate e = EpsilonSquared(r.H, r.N);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", kEpsilonName, e, Digits::Three);
    WriteApaLine(out, {ApaStatistic(Format("H(%d)", r.K - 1), ApaNumber(r.H)), ApaP(r.P), ApaEffect("ε^2", e, true)});
    WriteSectionEnd(out);
  };
}

ReportSection<FriedmanResult> FriedmanEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const FriedmanResult& r) {
    if (!On(wb)) return;
    int rows = 0, cols = 0;
    const std::vector<double> cells = RowMajor(GatherTable(wb, r.C1, r.R1, r.C2, r.R2), rows, cols);
    const Estimate w = KendallW(cells, rows, cols);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", kKendallWName, w, Digits::Three);
    WriteApaLine(out, {ApaChiSquare(cols - 1, rows, r.ColumnChiSquare), ApaP(r.ColumnP), ApaEffect("W", w, true)});
    WriteSectionEnd(out);
  };
}

ReportSection<RankCorrelationResult> SpearmanEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const RankCorrelationResult& r) {
    if (!On(wb)) return;
    const PairedColumns xy = GatherPairs(wb);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", "", SpearmanInterval(r.Coefficient, static_cast<int>(xy.X.Values.size())),
                      Digits::Six);
    WriteExactRankLine(out, ExactTest::Spearman, SpearmanExact(xy.X.Values, xy.Y.Values));
    WriteSectionEnd(out);
  };
}

ReportSection<RankCorrelationResult> KendallEffects(const Workbook& wb) {
  return [&wb](ResultText& out, const RankCorrelationResult& r) {
    if (!On(wb)) return;
    const PairedColumns xy = GatherPairs(wb);
    WriteEffectSectionTitle(out);
    WriteEstimateLine(out, "", "", KendallInterval(r.Coefficient, static_cast<int>(xy.X.Values.size())),
                      Digits::Six);
    WriteExactRankLine(out, ExactTest::Kendall, KendallExact(xy.X.Values, xy.Y.Values));
    WriteSectionEnd(out);
  };
}

void WriteLineEffects(ResultText& out, const Workbook& wb) {
  const PairedColumns xy = GatherPairs(wb);
  const RegressionIntervals fit = RegressionLineIntervals(xy.X.Values, xy.Y.Values);
  WriteEffectSectionTitle(out);
  WriteEstimateLine(out, "", kSlopeName, fit.Slope, Digits::Six);
  WriteEstimateLine(out, "", kInterceptName, fit.Intercept, Digits::Six);
  WriteEstimateLine(out, "", kRSquaredName, fit.RSquared, Digits::Three);
  // The slope's t from its interval: the half width is t(0.975, n - 2) times its standard error.
  const int df = static_cast<int>(xy.X.Values.size()) - 2;
  if (fit.Slope.Ok() && fit.Slope.HasInterval && fit.Slope.Hi > fit.Slope.Lo && df > 0) {
    const double se = (fit.Slope.Hi - fit.Slope.Lo) / (2 * StudentTQuantile(df, 0.975));
    const double t = fit.Slope.Value / se;
    WriteApaLine(out, {ApaEffect("b", fit.Slope, false), ApaT(df, t, false), ApaP(TwoSidedT(df, t)),
                       ApaEffect("R^2", fit.RSquared, true)});
  }
  WriteSectionEnd(out);
}

}  // namespace dalvora
