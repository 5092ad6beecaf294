// Pieces the analyses of variance share.
#pragma once

namespace dalvora {

class ResultText;

// Whether an error sum of squares is zero for all purposes: not above the
// rounding left over from the sums `magnitude` it was computed from.
inline bool AnovaErrorVanishes(double se, double magnitude) { return !(se > 1e-12 * magnitude); }

// A sum of squares that can only fall below zero by rounding.
inline double NonNegative(double ss) { return ss > 0 ? ss : 0; }

inline constexpr const char* kAnovaZeroError =
    "誤差変動が０のため、分散比を計算できません。";
inline constexpr const char* kAnovaHeader =
    "要因\t\t偏差平方和\t自由度\t不偏分散\t分散比\t\t危険率\r\n";
inline constexpr const char* kAnovaRule =
    "-----------------------------------------------------------------------------------------\r\n";

// One line of an analysis-of-variance table: `lead` names the source and ends
// where the F value's mark begins (e.g. "因子間変動(A)\tSA=%6.3f\t%d\tVA=%6.3f\tFA=%6.3f").
void AnovaSourceLine(ResultText& out, const char* lead, double ss, int df, double ms, double f, double p);

}  // namespace dalvora
