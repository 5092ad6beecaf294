/*
 * Compares means pair by pair after an analysis of variance and writes one verdict line per pair.
 * A Compare function turns its design into a 5 % and a 1 % critical value, AddPairs forms the
 * statistic of each pair and has Judge mark it, and WriteComparison prints the marks. Statistic
 * and critical values must share one scale: either the difference is divided by its standard
 * error, or it stays raw and the standard error is multiplied into the critical values.
 */
#include "stats/MultipleComparison.h"

#include <cmath>

#include "model/Cp932.h"
#include "model/Report.h"
#include "stats/Probability.h"
#include "stats/StudentizedRange.h"

namespace dalvora {
namespace {

// Index 0 is the 5 % level and index 1 the 1 % level; Both relies on this order to fill At5 and
// At1.
constexpr double kAlphas[2] = {0.05, 0.01};

struct Critical {
  double At5, At1;
};

template <typename F>
Critical Both(F f) {
  return {f(kAlphas[0]), f(kAlphas[1])};
}

// The bare studentized range point, not divided by sqrt(2), so a standardised statistic set
// against it must use half the pair's variance.
Critical Tukey(int k, int df) {
  return Both([&](double a) { return TukeyCriticalValue(a, k, df); });
}

// This is the F point itself: callers still multiply it by k1 and take the root.
Critical Scheffe(int k1, int df) {
  return Both([&](double a) { return FUpperPoint(k1, df, a); });
}

// Bonferroni: the one-sided upper point at alpha / m for m pairs.
Critical Bonferroni(int items, int df) {
  // Four items make 4 * 3 / 2 = 6 pairs, so the 5 % level becomes 0.05 / 6, about 0.0083, for each
  // pair.
  const int pairs = items * (items - 1) / 2;
  return Both([&](double a) { return StudentTUpperPoint(df, a / pairs); });
}

double Difference(const MeanOf& a, const MeanOf& b) { return std::fabs(a.Mean - b.Mean); }
// Times the error variance, this is the variance of a difference of two means: sizes 4 and 4 give
// 0.5. Sizes must not be 0.
double Spread(const MeanOf& a, const MeanOf& b) { return 1.0 / a.Size + 1.0 / b.Size; }

// Every pair i < j of `items`, in order; f gives the statistic and the two
// critical values of one pair.
template <typename F>
void AddPairs(ComparisonSection& section, PairKind kind, const std::vector<MeanOf>& items, F f) {
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j) {
      PairVerdict v;
      v.Kind = kind;
      v.First = items[i].Label;
      v.Second = items[j].Label;
      // f fills these by reference for each pair, so critical values can follow the pair's sizes.
      double c5 = 0, c1 = 0;
      v.Statistic = f(items[i], items[j], c5, c1);
      v.Critical5 = c5;
      v.Critical1 = c1;
      v.Mark = Judge(v.Statistic, c5, c1);
      section.Pairs.push_back(v);
    }
}

ComparisonSection Section(CompareMethod method, SectionForm form = SectionForm::Plain) {
  ComparisonSection s;
  s.Method = method;
  s.Form = form;
  return s;
}

// The designs whose statistic is the difference over its standard error
// (halved variance for Tukey), against critical values common to all pairs.
void AddStudentized(ComparisonSection& s, PairKind kind, const std::vector<MeanOf>& items, double ve,
                    Critical c) {
  // s.Method must be set before this call. With both sizes 5 and ve 10, Spread is 0.4: Tukey
  // divides by sqrt(0.4 * 10 * 0.5), about 1.41, which is sqrt(ve / 5); the other methods divide
  // by 2.
  const double share = s.Method == CompareMethod::Tukey ? 0.5 : 1.0;
  AddPairs(s, kind, items, [&](const MeanOf& a, const MeanOf& b, double& c5, double& c1) {
    c5 = c.At5;
    c1 = c.At1;
    return Difference(a, b) / std::sqrt(Spread(a, b) * ve * share);
  });
}

}  // namespace

Verdict Judge(double statistic, double critical5, double critical1) {
  // The stricter level goes first, because a statistic above it passes the 5 % value too: 3.2
  // against 2.5 and 3.0 earns the 1 % mark. A NaN statistic fails both tests and gets None.
  if (statistic > critical1) return Verdict::OnePercent;
  if (statistic > critical5) return Verdict::FivePercent;
  return Verdict::None;
}

ComparisonSection CompareOneWayFactorial(CompareMethod method, const std::vector<MeanOf>& groups,
                                         int total, int dfE, double ve) {
  const int k = static_cast<int>(groups.size());
  ComparisonSection s = Section(method);
  Critical c{};
  switch (method) {
    case CompareMethod::Tukey: {
      // Unequal sizes enter the table through the whole-number mean size.
      const int meanSize = total / k;
      // 14 values in 3 groups give 14 / 3 = 4 and so 3 * 3 = 9 degrees of freedom, where total - k
      // would be 11; with equal sizes the two agree.
      c = Tukey(k, k * (meanSize - 1));
      break;
    }
    case CompareMethod::Scheffe: {
      const Critical f = Scheffe(k - 1, total - k);
      // The root brings the F bound to the scale of a difference over its standard error: k = 3
      // and an F point of 4.5 give sqrt(2 * 4.5) = 3.
      c = {std::sqrt((k - 1) * f.At5), std::sqrt((k - 1) * f.At1)};
      break;
    }
    case CompareMethod::Bonferroni: c = Bonferroni(k, dfE); break;
  }
  AddStudentized(s, PairKind::Column, groups, ve, c);
  return s;
}

ComparisonSection CompareOneWayRepeated(CompareMethod method, const std::vector<MeanOf>& groups,
                                        int size, int dfE, double ve) {
  const int k = static_cast<int>(groups.size());
  const int df = (k - 1) * (size - 1);
  ComparisonSection s = Section(method);
  // Bonferroni takes the caller's dfE and a standardised statistic; the other two methods use df
  // and compare raw differences.
  if (method == CompareMethod::Bonferroni) {
    AddStudentized(s, PairKind::Column, groups, ve, Bonferroni(k, dfE));
    return s;
  }
  Critical c{};
  if (method == CompareMethod::Tukey) {
    const Critical q = Tukey(k, df);
    // With ve 8 and size 2 this is 2, so a range point of 4 asks for a difference above 8.
    const double se = std::sqrt(ve / size);
    c = {q.At5 * se, q.At1 * se};
  } else {
    const Critical f = Scheffe(k - 1, df);
    // Both means of a pair rest on `size` values, so 1/n + 1/n becomes 2 / size and one critical
    // difference serves all pairs.
    const double scale = (k - 1) * 2 * ve / size;
    c = {std::sqrt(f.At5 * scale), std::sqrt(f.At1 * scale)};
  }
  AddPairs(s, PairKind::Column, groups, [&](const MeanOf& a, const MeanOf& b, double& c5, double& c1) {
    c5 = c.At5;
    c1 = c.At1;
    return Difference(a, b);
  });
  return s;
}

ComparisonSection CompareLevels(CompareMethod method, const std::vector<MeanOf>& levelsA,
                                const std::vector<MeanOf>& levelsB, int df, double ve) {
  ComparisonSection s = Section(method);
  auto addFactor = [&](PairKind kind, const std::vector<MeanOf>& levels) {
    // Each factor is a family of its own, with critical values from its own level count: 3 levels
    // of A and 2 of B give 3 pairs and 1 pair.
    const int count = static_cast<int>(levels.size());
    switch (method) {
      case CompareMethod::Tukey: AddStudentized(s, kind, levels, ve, Tukey(count, df)); break;
      case CompareMethod::Scheffe: {
        const Critical f = Scheffe(count - 1, df);
        AddPairs(s, kind, levels, [&](const MeanOf& a, const MeanOf& b, double& c5, double& c1) {
          const double scale = (count - 1) * ve * Spread(a, b);
          c5 = std::sqrt(scale * f.At5);
          c1 = std::sqrt(scale * f.At1);
          return Difference(a, b);
        });
        break;
      }
      case CompareMethod::Bonferroni: {
        const Critical t = Bonferroni(count, df);
        AddPairs(s, kind, levels, [&](const MeanOf& a, const MeanOf& b, double& c5, double& c1) {
          const double se = std::sqrt(Spread(a, b) * ve);
          c5 = t.At5 * se;
          c1 = t.At1 * se;
          return Difference(a, b);
        });
        break;
      }
    }
  };
  addFactor(PairKind::LevelA, levelsA);
  addFactor(PairKind::LevelB, levelsB);
  return s;
}

ComparisonSection CompareCells(CompareMethod method, const std::vector<MeanOf>& cells, int dfE,
                               double ve) {
  // The cells are treated as the groups of one layout, so a 2 by 3 design has 6 cells and 15
  // pairs.
  const int k = static_cast<int>(cells.size());
  ComparisonSection s = Section(method);
  Critical c{};
  switch (method) {
    case CompareMethod::Tukey: c = Tukey(k, dfE); break;
    case CompareMethod::Scheffe: {
      const Critical f = Scheffe(k - 1, dfE);
      c = {std::sqrt((k - 1) * f.At5), std::sqrt((k - 1) * f.At1)};
      break;
    }
    case CompareMethod::Bonferroni: c = Bonferroni(k, dfE); break;
  }
  AddStudentized(s, PairKind::Column, cells, ve, c);
  return s;
}

ComparisonSection CompareNoRep(CompareMethod method, SectionForm form, const std::vector<MeanOf>& items,
                               int across, int dfE, double ve) {
  const int count = static_cast<int>(items.size());
  ComparisonSection s = Section(method, form);
  Critical c{};
  switch (method) {
    case CompareMethod::Tukey: {
      const Critical q = Tukey(count, dfE);
      // The divisor is `across`, not the Size of the items, which this design does not read.
      const double se = std::sqrt(ve / across);
      c = {q.At5 * se, q.At1 * se};
      break;
    }
    case CompareMethod::Scheffe: {
      const Critical f = Scheffe(count - 1, dfE);
      const double scale = 2.0 * (count - 1) * ve / across;
      c = {std::sqrt(f.At5 * scale), std::sqrt(f.At1 * scale)};
      break;
    }
    case CompareMethod::Bonferroni: {
      const Critical t = Bonferroni(count, dfE);
      const double se = std::sqrt(2 * ve / across);
      c = {t.At5 * se, t.At1 * se};
      break;
    }
  }
  // The kind decides whether WriteComparison names the two numbers as rows or as columns.
  const PairKind kind = form == SectionForm::RowFactor ? PairKind::Row : PairKind::Column;
  AddPairs(s, kind, items, [&](const MeanOf& a, const MeanOf& b, double& c5, double& c1) {
    c5 = c.At5;
    c1 = c.At1;
    return Difference(a, b);
  });
  return s;
}

namespace {

const char* Title(const ComparisonSection& s) {
  // Indexed by the enum values: the lines follow the order of CompareMethod and the entries that
  // of SectionForm, so a change to either enum must be matched here.
  static constexpr const char* kTitles[3][3] = {
      {"[Tukeyの方法]\r\n", "[Tukeyの方法：列方向の因子]\r\n", "[Tukeyの方法：行方向の因子]\r\n"},
      {"[Scheffeの方法]\r\n", "[Scheffeの方法：列方向の因子]\r\n", "[Scheffeの方法：行方向の因子]\r\n"},
      {"[Bonferroniの方法]\r\n", "[Bonferroniの方法：列方向の因子]\r\n",
       "[Bonferroniの方法：行方向の因子]\r\n"},
  };
  return kTitles[static_cast<int>(s.Method)][static_cast<int>(s.Form)];
}

const char* MarkText(Verdict v) {
  switch (v) {
    case Verdict::OnePercent: return "**";
    case Verdict::FivePercent: return "*";
    case Verdict::None: return "-";
  }
  return "-";
}

}  // namespace

void WriteComparison(ResultText& out, const ComparisonSection& section) {
  out.Append(Sj(Title(section)));
  out.Append(Sj(kComparisonLegend));
  for (const PairVerdict& p : section.Pairs) {
    const char* mark = MarkText(p.Mark);
    // Sections of the design without repetition branch off before the switch, since they tell rows
    // from columns and use the other colon.
    if (section.Form != SectionForm::Plain) {
      // One line a pair, with a full-width colon.
      if (p.Kind == PairKind::Row)
        ReportLine(out, "第%d行 v.s. 第%d行：%s\r\n", p.First, p.Second, mark);
      else
        ReportLine(out, "第%d列 v.s. 第%d列：%s\r\n", p.First, p.Second, mark);
      continue;
    }
    // Label and mark go in one piece, so a full buffer never cuts them apart.
    switch (p.Kind) {
      case PairKind::LevelA: ReportLine(out, "A%d v.s. A%d:%s\r\n", p.First, p.Second, mark); break;
      case PairKind::LevelB: ReportLine(out, "B%d v.s. B%d:%s\r\n", p.First, p.Second, mark); break;
      default: ReportLine(out, "第%d列 v.s. 第%d列:%s\r\n", p.First, p.Second, mark); break;
    }
  }
  ReportLine(out, "\r\n");
}

}  // namespace dalvora
