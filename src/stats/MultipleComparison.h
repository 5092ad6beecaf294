// Pairwise comparisons after an analysis of variance by Tukey's, Scheffe's and
// Bonferroni's methods: each pair gets a verdict at the 1 % and 5 % levels.
#pragma once
#include <vector>

#include "model/ResultText.h"

namespace dalvora {

enum class CompareMethod { Tukey, Scheffe, Bonferroni };
enum class Verdict { OnePercent, FivePercent, None };  // "**", "*", "-"

// What the two numbers of a pair name, and so how its line reads.
enum class PairKind { Column, LevelA, LevelB, Row };

struct PairVerdict {
  PairKind Kind = PairKind::Column;
  int First = 0, Second = 0;  // sheet columns, factor levels or sheet rows
  double Statistic = 0, Critical5 = 0, Critical1 = 0;
  Verdict Mark = Verdict::None;
};

// Plain sections title the method only; the design without repetition titles
// each factor's section of its own.
enum class SectionForm { Plain, ColumnFactor, RowFactor };

struct ComparisonSection {
  CompareMethod Method = CompareMethod::Tukey;
  SectionForm Form = SectionForm::Plain;
  std::vector<PairVerdict> Pairs;
};

// One group, level, cell, column or row: what its label shows, its mean, its size.
struct MeanOf {
  int Label = 0;
  double Mean = 0;
  int Size = 0;
};

// "**" above the 1 % value, "*" above the 5 % value, "-" otherwise; both strict.
Verdict Judge(double statistic, double critical5, double critical1);

// One-way factorial: group sizes may differ; total is N.
ComparisonSection CompareOneWayFactorial(CompareMethod method, const std::vector<MeanOf>& groups,
                                         int total, int dfE, double ve);
// One-way repeated measures: every group has `size` values.
ComparisonSection CompareOneWayRepeated(CompareMethod method, const std::vector<MeanOf>& groups,
                                        int size, int dfE, double ve);
// Two-way with repetition, the levels of A and then of B, one section.
ComparisonSection CompareLevels(CompareMethod method, const std::vector<MeanOf>& levelsA,
                                const std::vector<MeanOf>& levelsB, int df, double ve);
// Two-way with repetition, all cells (labelled by their sheet columns).
ComparisonSection CompareCells(CompareMethod method, const std::vector<MeanOf>& cells, int dfE,
                               double ve);
// Two-way without repetition, the columns or the rows of the range; `across`
// is the number of values behind each mean (rows for columns, columns for rows).
ComparisonSection CompareNoRep(CompareMethod method, SectionForm form, const std::vector<MeanOf>& items,
                               int across, int dfE, double ve);

void WriteComparison(ResultText& out, const ComparisonSection& section);

}  // namespace dalvora
