// The lines of the effect-size and assumption sections that end a report, and
// the result line to paste into a paper, built from plain numbers.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/ResultText.h"
#include "stats/AssumptionChecks.h"
#include "stats/EffectSizes.h"
#include "stats/ExactTests.h"

namespace dalvora {

// Names and labels of the lines (UTF-8, converted when written).
inline constexpr const char* kMeanName = "平均値";
inline constexpr const char* kDifferenceName = "差の平均（Ｘ－Ｙ）";
inline constexpr const char* kDzName = "効果量dz";
inline constexpr const char* kGName = "効果量g";
inline constexpr const char* kVarianceRatioName = "分散比";
inline constexpr const char* kEtaName = "η^2";
inline constexpr const char* kOmegaName = "ω^2";
inline constexpr const char* kPartialEtaName = "偏η^2";
inline constexpr const char* kOddsRatioName = "オッズ比";
inline constexpr const char* kPhiName = "φ";
inline constexpr const char* kCramerName = "CramerのV";
inline constexpr const char* kRankBiserialName = "効果量r";
inline constexpr const char* kEpsilonName = "ε^2";
inline constexpr const char* kKendallWName = "KendallのW";
inline constexpr const char* kSlopeName = "傾き";
inline constexpr const char* kInterceptName = "切片";
inline constexpr const char* kRSquaredName = "決定係数R^2";
inline constexpr const char* kRowFactorLabel = "行方向の因子";
inline constexpr const char* kColumnFactorLabel = "列方向の因子";
inline constexpr const char* kFactorALabel = "因子A";
inline constexpr const char* kFactorBLabel = "因子B";
inline constexpr const char* kInteractionLabel = "交互作用";

// 「第N列」
std::string ColumnLabel(int column);

// 「[効果量と95%信頼区間]」, 「[前提条件の検定]」 and the empty line that ends either.
void WriteEffectSectionTitle(ResultText& out);
void WriteAssumptionSectionTitle(ResultText& out);
void WriteSectionEnd(ResultText& out);

// The estimate's digits: "%f" or "%.3f", its interval printed alike.
enum class Digits { Six, Three };

// "[label\t]name=v[\t95%信頼区間=[lo, hi]]" (the odds ratio's adjusted form ends
// "\t（各セルに0.5を加えて計算）"). When it cannot be computed:
// "label\t計算できません（reason）", or with no label "name\t…". A line of the
// interval alone (empty name): "95%信頼区間=[lo, hi]".
std::string EstimateLine(std::string_view label, std::string_view name, const Estimate& e,
                         Digits digits);
void WriteEstimateLine(ResultText& out, std::string_view label, std::string_view name,
                       const Estimate& e, Digits digits);

// Exact p lines: 「Fisherの直接確率（両側）：p=…」 and 「正確な確率（両側）：p=…」,
// or the line saying why not.
enum class ExactTest { Wilcoxon, MannWhitney, Spearman, Kendall };
std::string FisherExactLine(const ExactP& r);
std::string ExactRankLine(ExactTest test, const ExactP& r);
void WriteFisherExactLine(ResultText& out, const ExactP& r);
void WriteExactRankLine(ResultText& out, ExactTest test, const ExactP& r);

// 「<subject>のShapiro-Wilk検定\tW=%.4f\tp=%1.4f」; subject 「差」 or ColumnLabel(n).
inline constexpr const char* kDifferenceSubject = "差";
std::string ShapiroWilkLine(std::string_view subject, const ShapiroWilkResult& r);
void WriteShapiroWilkLine(ResultText& out, std::string_view subject, const ShapiroWilkResult& r);
// 「Levene検定（中央値）\tF=%.3f\t自由度=%d, %d\tp=%1.4f」
std::string LeveneLine(const LeveneResult& r);
void WriteLeveneLine(ResultText& out, const LeveneResult& r);

// Pieces of the line to paste, in the style of APA 7.
std::string ApaP(double p);                  // "p = .079", "p < .001"
std::string ApaNumber(double v);             // "0.80", "-0.09"
std::string ApaBounded(double v);            // ".26", "-.49": no leading zero
// "t(18) = 1.86"; with fractionalDf the df to two decimals, "t(17.78) = 2.01".
std::string ApaT(double df, double t, bool fractionalDf);
std::string ApaF(int df1, int df2, double f);          // "F(2, 27) = 4.85"
std::string ApaChiSquare(int df, double n, double chiSquare);  // "χ^2(1, N = 100) = 0.79"
// "U = 25.5": the value as the report prints it.
std::string ApaStatistic(std::string_view name, std::string_view valueText);
// "g = 0.80, 95% CI [-0.09, 1.67]" or bounded "η^2 = .26, 95% CI [.01, .46]";
// no CI part when the estimate has none; empty when it cannot be computed.
std::string ApaEffect(std::string_view name, const Estimate& e, bool bounded);
// 「記載例：」 and the non-empty parts joined by ", ".
std::string ApaLine(std::initializer_list<std::string_view> parts);
void WriteApaLine(ResultText& out, std::initializer_list<std::string_view> parts);

}  // namespace dalvora
