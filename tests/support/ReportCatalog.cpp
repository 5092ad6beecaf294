/*
 * Runs a fixed list of analyses and keeps the report text of each. Every case holds a function
 * that makes its workbook, a command number and, where the analysis asks for options, a function
 * that scripts the host's dialogs. EveryReportKind goes through the list, gives each case its own
 * workbook and host, and copies the results out. Nothing is loaded until a case has its turn, and
 * cases share no workbook state, so their order does not affect the reports.
 */
#include "ReportCatalog.h"

#include <cstring>
#include <functional>
#include <memory>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "io/DataFile.h"
#include "model/CommandTable.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"

namespace dalvora::test {
namespace {

// Loading gets a host of its own, so its messages do not mix with those of the host that later
// runs the analysis.
std::unique_ptr<Workbook> Example(const char* name) {
  auto wb = std::make_unique<Workbook>();
  ScriptedHost host;
  LoadFile(*wb, host, std::string(DALVORA_SOURCE_DIR "/examples/") + name);
  return wb;
}

struct Case {
  std::string Name;
  std::function<std::unique_ptr<Workbook>()> Book;
  int Command;
  // Left empty where the defaults do; an option dialog that the analysis opens is then cancelled
  // by the host.
  std::function<void(ScriptedHost&)> Options = {};
};

std::function<std::unique_ptr<Workbook>()> From(const char* example, int c1 = 1, int r1 = 1, int c2 = -1,
                                                int r2 = -1) {
  // The capture copies the pointer, not the text, so example must outlive the returned function;
  // the callers pass string literals. A negative c2 leaves the selection as SetCurrentCell made
  // it.
  return [=] {
    auto wb = Example(example);
    wb->SetCurrentCell(c1, r1);
    if (c2 >= 0) wb->SetSelectionEnd(c2, r2);
    return wb;
  };
}

// The conditional picks the member to set: 0 is Tukey, 1 Scheffe, anything else Bonferroni. This
// order must match the methods array in Cases, or reports get the wrong names.
CompareSettings Method(int m) {
  CompareSettings s;
  (m == 0 ? s.Tukey : m == 1 ? s.Scheffe : s.Bonferroni) = 1;
  return s;
}

std::vector<Case> Cases() {
  const char* const methods[] = {"Tukey", "Scheffe", "Bonferroni"};
  std::vector<Case> cases = {
      {"101 基本統計量", From("plantgrowth.dlv"), cmd::Descriptive},
      {"102 回帰直線", From("sleep.dlv"), cmd::RegressionLine},
      {"106 等分散のＦ検定", From("sleep.dlv"), cmd::FTest},
      {"107 対応のあるｔ検定", From("sleep.dlv"), cmd::PairedT},
      {"108 対応のないｔ検定 Student", From("sleep.dlv"), cmd::UnpairedT},
      {"108 対応のないｔ検定 Welch",
       [] { return XYSheet({10.1, 10.3, 9.9, 10.0, 10.2, 10.1}, {4, 19, 8, 25, 1, 16, 30}); }, cmd::UnpairedT},
      {"112 カイ２乗検定", From("twins.dlv", 1, 1, 2, 2), cmd::ChiSquare},
      {"113 Wilcoxon", From("sleep.dlv"), cmd::Wilcoxon},
      {"114 Mann-Whitney", From("sleep.dlv"), cmd::MannWhitney},
      {"115 Kruskal-Wallis", From("plantgrowth.dlv"), cmd::KruskalWallis},
      {"116 Friedman", From("plantgrowth.dlv", 1, 1, 3, 10), cmd::Friedman},
      {"117 Thompson", From("plantgrowth.dlv"), cmd::Thompson},
      {"118 Grubbs-Smirnov", From("plantgrowth.dlv"), cmd::GrubbsSmirnov},
      {"119 乱数表", From("plantgrowth.dlv"), cmd::RandomTable,
       [](ScriptedHost& h) {
         // A fixed seed makes the random table the same in every run.
         h.Seed = 1;
         h.Random = [](RandomSettings& s) {
           std::strcpy(s.Groups, "4");
           std::strcpy(s.Repetitions, "3");
           return true;
         };
       }},
      {"121 Spearman", From("sleep.dlv"), cmd::Spearman},
      {"122 Kendall", From("sleep.dlv"), cmd::Kendall},
  };
  // Each method adds four cases: one-way factorial and repeated, and two-way without and with
  // repetition. With the 16 cases above and the six curves below that makes 34 reports.
  for (int m = 0; m < 3; ++m) {
    const CompareSettings compare = Method(m);
    cases.push_back({std::string("109 一元配置 Factorial ") + methods[m], From("plantgrowth.dlv"), cmd::OneWayAnova,
                     [=](ScriptedHost& h) {
                       h.OneWay = [=](OneWaySettings& s) {
                         s.Factorial = 1, s.Repeated = 0, s.Compare = compare;
                         return true;
                       };
                     }});
    cases.push_back({std::string("109 一元配置 Repeated ") + methods[m], From("plantgrowth.dlv"), cmd::OneWayAnova,
                     [=](ScriptedHost& h) {
                       h.OneWay = [=](OneWaySettings& s) {
                         s.Factorial = 0, s.Repeated = 1, s.Compare = compare;
                         return true;
                       };
                     }});
    cases.push_back({std::string("110 二元配置：繰り返しなし ") + methods[m], From("plantgrowth.dlv", 1, 1, 3, 10),
                     cmd::TwoWayNoRep, [=](ScriptedHost& h) { h.TwoWayNoRep = [=](CompareSettings& s) { return s = compare, true; }; }});
    cases.push_back({std::string("111 二元配置：繰り返しあり ") + methods[m], From("toothgrowth.dlv"), cmd::TwoWayRep,
                     [=](ScriptedHost& h) { h.TwoWayRep = [=](CompareSettings& s) { return s = compare, true; }; }});
  }
  for (int curve = 1; curve <= 6; ++curve)
    cases.push_back({"120 回帰曲線 " + std::to_string(curve), From("plantgrowth.dlv"), cmd::RegressionCurve, [=](ScriptedHost& h) {
                       h.Curve = [=](CurveSettings& s) { return s.Choose(curve), true; };
                     }});
  return cases;
}

}  // namespace

const std::vector<SampleReport>& EveryReportKind() {
  // The first call runs all the analyses; later calls return the same vector, so references to it
  // stay valid until the program ends.
  static const std::vector<SampleReport> reports = [] {
    std::vector<SampleReport> out;
    for (const Case& c : Cases()) {
      std::unique_ptr<Workbook> wb = c.Book();
      ScriptedHost host;
      if (c.Options) c.Options(host);
      const Outcome outcome = RunAnalysis(c.Command, *wb, host);
      // The text is copied because the workbook that owns the buffer is destroyed at the end of
      // this round.
      out.push_back({c.Name, outcome == Outcome::Reported ? std::string(wb->Results.View()) : std::string()});
    }
    return out;
  }();
  return reports;
}

}  // namespace dalvora::test
