// The report skeleton: its steps in order, where each may stop the command,
// and the sections a report may end with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedHost.h"
#include "model/Workbook.h"
#include "stats/ReportRun.h"

namespace dalvora {
namespace {

using test::ScriptedHost;

struct Result {
  std::string Refusal;
  int Value = 0;
};

struct Case {
  const char* Name;
  std::string CheckFirst, Check, Refusal;  // what each refuses with; empty passes
  bool OptionsOk;
  Outcome Expected;
  std::vector<std::string> Steps;  // the steps that ran, in order
  bool ResultsCleared;
};

TEST(RunReport, StepsRunInOrderAndEachMayStopTheCommand) {
  const Case cases[] = {
      {"all pass", "", "", "", true, Outcome::Reported,
       {"check first", "options", "check", "warn", "compute", "write", "section 1", "section 2"}, true},
      {"refused before the dialog", "no range", "", "", true, Outcome::Refused, {"check first"}, false},
      {"dialog cancelled", "", "", "", false, Outcome::Cancelled, {"check first", "options"}, false},
      {"refused by a check", "", "too few", "", true, Outcome::Refused, {"check first", "options", "check"}, true},
      {"refused by the result", "", "", "zero variance", true, Outcome::Refused,
       {"check first", "options", "check", "warn", "compute"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto wb = std::make_unique<Workbook>();
    wb->Results.Append("old\r\n");
    ScriptedHost host;
    host.Answers = {Answer::DontSave};
    std::vector<std::string> steps;
    auto step = [&](const char* name) { steps.push_back(name); };
    const ReportPlan<Result> plan{
        .CheckFirst = [&] { return step("check first"), c.CheckFirst; },
        .Options = [&] { return step("options"), c.OptionsOk; },
        .Check = [&] { return step("check"), c.Check; },
        .Warn = [&] { step("warn"); },
        .Compute = [&] { return step("compute"), Result{c.Refusal, 7}; },
        .Write = [&](ResultText& out, const Result& r) { step("write"), out.Append("<<< " + std::to_string(r.Value)); },
        .Sections = {[&](ResultText& out, const Result&) { step("section 1"), out.Append(" one"); },
                     [&](ResultText& out, const Result&) { step("section 2"), out.Append(" two"); }},
    };
    EXPECT_EQ(RunReport(*wb, host, plan), c.Expected);
    EXPECT_EQ(steps, c.Steps);
    std::vector<std::string> told;
    for (const std::string& refusal : {c.CheckFirst, c.Check, c.Refusal})
      if (!refusal.empty()) told.push_back(refusal);
    std::vector<std::string> texts = host.Texts();
    texts.erase(texts.begin());  // the save question
    EXPECT_EQ(texts, told);
    if (c.Expected == Outcome::Reported) {
      EXPECT_EQ(wb->Results.View(), "<<< 7 one two");
      EXPECT_EQ(wb->View, ViewMode::Result);
      EXPECT_TRUE(wb->Modified);
    } else {
      EXPECT_EQ(wb->Results.View(), c.ResultsCleared ? "" : "old\r\n");
      EXPECT_EQ(wb->View, ViewMode::Sheet);
    }
  }
}

}  // namespace
}  // namespace dalvora
