#include "stats/Regression.h"

#include <cmath>

#include "model/CentredSums.h"
#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Report.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/ColumnChecks.h"
#include "stats/Probability.h"

namespace dalvora {

namespace {

// The one-pass sums the line and the correlation have always been computed
// from, for well-conditioned X and Y.
struct OnePassXY {
  double N, Sx, Sy, Sxx, Syy, Sxy;
};

OnePassXY OnePassSumsOf(const Workbook& wb) {
  return {static_cast<double>(wb.ColumnCount(wb.XCol)), wb.ColumnSum(wb.XCol),       wb.ColumnSum(wb.YCol),
          wb.ColumnPowerSum(wb.XCol, 2),                wb.ColumnPowerSum(wb.YCol, 2), wb.SumXY()};
}

}  // namespace

// Otherwise the sums of squares and of products are formed about the means,
// so that a column such as 10000001 to 10000020 keeps every digit of its
// spread.
double RegressionSlope(const Workbook& wb) {
  const CentredPairs p = wb.XYCentred();
  if (WellConditioned(p)) {
    const OnePassXY s = OnePassSumsOf(wb);
    return (s.Sxy - s.Sx * s.Sy / s.N) / (s.Sxx - s.Sx * s.Sx / s.N);
  }
  return p.Products / p.X.Squares;
}

double RegressionIntercept(const Workbook& wb) {
  return wb.ColumnMean(wb.YCol) - RegressionSlope(wb) * wb.ColumnMean(wb.XCol);
}

double CorrelationR(const Workbook& wb) {
  const CentredPairs p = wb.XYCentred();
  if (WellConditioned(p)) {
    const OnePassXY s = OnePassSumsOf(wb);
    return (s.Sxy - s.Sx * s.Sy / s.N) / std::sqrt((s.Sxx - s.Sx * s.Sx / s.N) * (s.Syy - s.Sy * s.Sy / s.N));
  }
  return p.Products / std::sqrt(p.X.Squares * p.Y.Squares);
}

double CorrelationP(double r, int n) {
  const double rest = 1 - r * r;
  // |r| = 1 leaves t unbounded, and rounding can carry |r| a step past 1 on
  // collinear data: both are a perfect correlation.
  if (!(rest > 0)) return 0.0;
  const double t = std::fabs(r * std::sqrt((n - 2) / rest));
  return 2 * StudentTUpperTail(n - 2, t);
}

namespace {

constexpr const char* kNotPaired = "Ｘ，Ｙが対応したデータになっていません。";
constexpr const char* kTooFew = "データが３組以上ないと計算できません。";
constexpr const char* kXAllEqual = "Ｘに設定された列のデータがすべて同じ値のため、計算できません。";
constexpr const char* kYAllEqual = "Ｙに設定された列のデータがすべて同じ値のため、計算できません。";
constexpr const char* kExtremeValues = "データの値が大きすぎるか小さすぎるため、計算できません。";

// The six regression curves, in the order of the curve dialog.
enum RegressionCurveKind { kCurveLog10 = 1, kCurveLn, kCurvePower, kCurvePowerOfTen, kCurveExp, kCurveReciprocal };

enum class CurveCheck {
  Ok,
  XNotPositive,  // curves 1 to 3: an X value <= 0
  YNotPositive,  // curves 3 to 5: a Y value <= 0
  XZero,         // curve 6: an X value of 0
};

struct TransformedFit {
  double Slope = 0.0, Intercept = 0.0, R = 0.0;  // of the line fitted to the transformed values
  double Factor = 0.0;                           // A = 10^b or e^b for curves 3 to 5
};

// Undoes the transforms of the curves: every value again the number of its text.
class RestoreOnExit {
 public:
  explicit RestoreOnExit(Workbook& wb) : wb_(wb) {}
  ~RestoreOnExit() {
    wb_.Columns[wb_.XCol].RecomputeValues();
    wb_.Columns[wb_.YCol].RecomputeValues();
  }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;

 private:
  Workbook& wb_;
};

// The refusals shared by the line and the curves, before anything is written.
const char* SpreadProblem(const Workbook& wb) {
  if (!ColumnValuesFinite(wb, wb.XCol) || !ColumnValuesFinite(wb, wb.YCol)) return kValueTooLarge;
  if (wb.ColumnCount(wb.XCol) < 3) return kTooFew;
  if (ColumnConstant(wb, wb.XCol)) return kXAllEqual;
  if (ColumnConstant(wb, wb.YCol)) return kYAllEqual;
  return nullptr;
}

void AppendText(ResultText& out, const char* utf8) { out.Append(Sj(utf8)); }

void AppendTestOfR(ResultText& out, double r, int n) {
  const double p = CorrelationP(r, n);
  ReportLine(out, "[両側検定]\r\n危険率：p=%1.4f\r\n", p);
  AppendText(out, Judgement(p, "有意水準５％相関関係あり 有意水準１％相関関係あり\r\n\r\n",
                            "有意水準５％相関関係あり 有意水準１％相関関係なし\r\n\r\n",
                            "有意水準５％相関関係なし 有意水準１％相関関係なし\r\n\r\n"));
}

bool Reporting(const Workbook& wb) { return wb.ViewMode == kSheetView || wb.ViewMode == kResultView; }

// Header forms of one curve by the sign of its deciding coefficient; the zero
// form leaves that coefficient out.
struct CurveFormats {
  const char* Positive;
  const char* Zero;
  const char* Negative;
};

#define DALVORA_CURVE_HEAD "<<< 回帰曲線 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\n"
constexpr CurveFormats kCurveFormats[] = {
    {DALVORA_CURVE_HEAD "y=%6.6flog(x)+%6.6f\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6flog(x)\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6flog(x)%6.6f\t相関係数r=%6.6f\r\n\r\n"},
    {DALVORA_CURVE_HEAD "y=%6.6fln(x)+%6.6f\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6fln(x)\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6fln(x)%6.6f\t相関係数r=%6.6f\r\n\r\n"},
    {DALVORA_CURVE_HEAD "y=%6.6fx^%6.6f\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6fx^0\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6fx^(%6.6f)\t相関係数r=%6.6f\r\n\r\n"},
    {DALVORA_CURVE_HEAD "y=%6.6f*10^%6.6fx\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6f*10^(0*x)\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6f*10^(%6.6fx)\t相関係数r=%6.6f\r\n\r\n"},
    {DALVORA_CURVE_HEAD "y=%6.6fexp(%6.6fx)\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6fexp(0*x)\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6fexp(%6.6fx)\t相関係数r=%6.6f\r\n\r\n"},
    {DALVORA_CURVE_HEAD "y=%6.6f/x+%6.6f\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6f/x\t相関係数r=%6.6f\r\n\r\n",
     DALVORA_CURVE_HEAD "y=%6.6f/x%6.6f\t相関係数r=%6.6f\r\n\r\n"},
};
#undef DALVORA_CURVE_HEAD

// Transforms the X and/or Y values in place for curve `kind`, fits the line
// and restores both columns from their texts on every path.
CurveCheck FitTransformed(Workbook& wb, int kind, TransformedFit& fit) {
  RestoreOnExit restore(wb);
  StatData& x = wb.Columns[wb.XCol];
  StatData& y = wb.Columns[wb.YCol];
  // With X and Y on one column, a second transform would apply to values
  // already transformed.
  const bool sameColumn = wb.XCol == wb.YCol;
  switch (kind) {
    case kCurveLog10:
      if (!x.ToLog10()) return CurveCheck::XNotPositive;
      break;
    case kCurveLn:
      if (!x.ToLn()) return CurveCheck::XNotPositive;
      break;
    case kCurvePower:
      if (!x.ToLog10()) return CurveCheck::XNotPositive;
      if (!sameColumn && !y.ToLog10()) return CurveCheck::YNotPositive;
      break;
    case kCurvePowerOfTen:
      if (!y.ToLog10()) return CurveCheck::YNotPositive;
      break;
    case kCurveExp:
      if (!y.ToLn()) return CurveCheck::YNotPositive;
      break;
    case kCurveReciprocal:
      if (!x.ToReciprocal()) return CurveCheck::XZero;
      break;
    default:
      return CurveCheck::Ok;
  }
  fit.Slope = RegressionSlope(wb);
  fit.Intercept = RegressionIntercept(wb);
  fit.R = CorrelationR(wb);
  if (kind == kCurveExp)
    fit.Factor = static_cast<double>(std::exp(static_cast<long double>(fit.Intercept)));
  else
    fit.Factor = static_cast<double>(std::pow(10.0L, static_cast<long double>(fit.Intercept)));
  return CurveCheck::Ok;
}

}  // namespace

Outcome RegressionLine(Workbook& wb, Host& host) {
  if (wb.ViewMode == kScatterView) {
    wb.Graphs.SetCurveType(0);
    host.Repaint(Pane::Graphs);
    return Outcome::Reported;
  }
  wb.OfferSaveAndClear(host);
  // In the histogram, group-graph and two-factor views the command ends here.
  if (!Reporting(wb)) return Outcome::Cancelled;
  if (!wb.XYPaired()) {
    host.Tell(kNotPaired);
    return Outcome::Refused;
  }
  if (const char* problem = SpreadProblem(wb)) {
    host.Tell(problem);
    return Outcome::Refused;
  }
  const double a = RegressionSlope(wb), b = RegressionIntercept(wb), r = CorrelationR(wb);
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(r)) {
    host.Tell(kExtremeValues);
    return Outcome::Refused;
  }
  const int n = wb.ColumnCount(wb.XCol);
  ResultText& out = wb.Results;
  const char* xl = wb.Columns[wb.XCol].CellText(0);
  const char* yl = wb.Columns[wb.YCol].CellText(0);
  if (b > 0)
    ReportLine(out, "<<< 回帰直線 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\ny=%6.6fx+%6.6f\t相関係数r=%6.6f\r\n\r\n",
               wb.XCol, xl, wb.YCol, yl, a, b, r);
  else if (b == 0)
    ReportLine(out, "<<< 回帰直線 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\ny=%6.6fx\t相関係数r=%6.6f\r\n\r\n",
               wb.XCol, xl, wb.YCol, yl, a, r);
  else
    ReportLine(out, "<<< 回帰直線 >>>\r\nX:第%d列：%s\tY:第%d列：%s\r\ny=%6.6fx%6.6f\t相関係数r=%6.6f\r\n\r\n",
               wb.XCol, xl, wb.YCol, yl, a, b, r);
  AppendTestOfR(out, r, n);
  FinishReport(wb, host);
  return Outcome::Reported;
}

Outcome RegressionCurve(Workbook& wb, Host& host) {
  const bool scatter = wb.ViewMode == kScatterView;
  if (!scatter) wb.OfferSaveAndClear(host);
  if (!wb.XYPaired()) {
    host.Tell(kNotPaired);
    return Outcome::Refused;
  }
  if (!host.EditCurve(wb.Options.Curve)) return Outcome::Cancelled;
  const int kind = wb.Options.Curve.Chosen();
  if (scatter) {
    if (kind != 0) wb.Graphs.SetCurveType(kind);
    host.Repaint(Pane::Graphs);
    return Outcome::Reported;
  }
  if (!Reporting(wb) || kind == 0) return Outcome::Cancelled;
  if (const char* problem = SpreadProblem(wb)) {
    host.Tell(problem);
    return Outcome::Refused;
  }

  TransformedFit fit;
  switch (FitTransformed(wb, kind, fit)) {
    case CurveCheck::Ok: break;
    case CurveCheck::XNotPositive:
      host.Tell("Ｘに設定された列に負の数があります。計算できません。");
      return Outcome::Refused;
    case CurveCheck::YNotPositive:
      host.Tell("Ｙに設定された列に負の数があります。計算できません。");
      return Outcome::Refused;
    case CurveCheck::XZero:
      host.Tell("Ｘに設定された列に０のデータがあります。計算できません。");
      return Outcome::Refused;
  }
  const bool factorForm = kind == kCurvePower || kind == kCurvePowerOfTen || kind == kCurveExp;
  const double first = factorForm ? fit.Factor : fit.Slope;
  const double second = factorForm ? fit.Slope : fit.Intercept;
  if (!std::isfinite(first) || !std::isfinite(second) || !std::isfinite(fit.R)) {
    host.Tell(kExtremeValues);
    return Outcome::Refused;
  }

  const CurveFormats& forms = kCurveFormats[kind - 1];
  ResultText& out = wb.Results;
  const char* xl = wb.Columns[wb.XCol].CellText(0);
  const char* yl = wb.Columns[wb.YCol].CellText(0);
  // The formats are literals chosen from a table.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (second > 0)
    ReportLine(out, forms.Positive, wb.XCol, xl, wb.YCol, yl, first, second, fit.R);
  else if (second == 0)
    ReportLine(out, forms.Zero, wb.XCol, xl, wb.YCol, yl, first, fit.R);
  else
    ReportLine(out, forms.Negative, wb.XCol, xl, wb.YCol, yl, first, second, fit.R);
#pragma GCC diagnostic pop
  AppendTestOfR(out, fit.R, wb.ColumnCount(wb.XCol));
  FinishReport(wb, host);
  return Outcome::Reported;
}

}  // namespace dalvora
