// The report sections and their JSON twins: the numbers are built once, for
// the text and the JSON alike, and the JSON carries them with all their digits.
#include <gtest/gtest.h>

#include <string>

#include "JsonRead.h"
#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "stats/Analyses.h"
#include "stats/SectionTwins.h"

namespace dalvora {
namespace {

using test::ScriptedHost;
using test::Sheet;

struct Counted {
  int Value = 0;
};

TEST(SectionTwins, BuildOncePerResultAndGiveTheJsonTheSameNumbers) {
  int builds = 0;
  bool on = true;
  SectionTwins<Counted> twins = MakeTwins<Counted, int>(
      [&](const Counted& r) -> std::optional<int> {
        if (!on) return std::nullopt;
        ++builds;
        return r.Value * 10 + builds;  // differs per build, so a second build shows
      },
      +[](ResultText& out, const int& n) { out.Append(std::to_string(n) + "\r\n"); },
      +[](Json& results, const int& n) { results.Set("n", n); });
  Counted first{4};
  ResultText text;
  Json json = Json::Object();
  twins.Text(text, first);
  twins.Json(json, first);
  EXPECT_EQ(1, builds);
  EXPECT_EQ("41\r\n", std::string(text.View()));
  EXPECT_EQ(41, json.Find("n")->Number());

  // Another result is built afresh; the JSON never takes the old one's numbers.
  Counted second{7};
  Json again = Json::Object();
  twins.Json(again, second);
  EXPECT_EQ(2, builds);
  EXPECT_EQ(72, again.Find("n")->Number());

  on = false;
  Counted third{1};
  Json off = Json::Object();
  twins.Text(text, third);
  twins.Json(off, third);
  EXPECT_EQ("41\r\n", std::string(text.View()));
  EXPECT_EQ(nullptr, off.Find("n"));
}

const Json& At(const Workbook& wb, std::string_view path) {
  const Json* j = test::JsonAt(wb.LastReport.Results, path);
  EXPECT_NE(nullptr, j) << path;
  static const Json kNull;
  return j ? *j : kNull;
}

// Column 3 holds 1 2 4, whose W is 27/28 exactly; column 1 two values, too
// few for the test. The unpaired t test of 3 against 1 and its sections.
TEST(SectionTwins, TheAssumptionChecksCarryTheirValuesAndTheirReasons) {
  auto wb = Sheet({{"", "1", "2"}, {"", "9"}, {"", "1", "2", "4"}});
  ScriptedHost host;
  wb->XCol = 3, wb->YCol = 1;
  wb->Options.Extras.Assumptions = true;
  ASSERT_EQ(Outcome::Reported, RunAnalysis(cmd::UnpairedT, *wb, host));
  const Json& normality = At(*wb, "assumptions.shapiro_wilk");
  ASSERT_EQ(2u, normality.Items().size());
  EXPECT_EQ(3, normality.Items()[0].Find("column")->Number());
  EXPECT_NEAR(27.0 / 28.0, normality.Items()[0].Find("w")->Number(), 1e-12);
  EXPECT_NEAR(0.636887, normality.Items()[0].Find("p")->Number(), 1e-6);
  EXPECT_EQ(Json::Kind::Null, normality.Items()[1].Find("w")->Type());
  EXPECT_EQ("データが３個未満", normality.Items()[1].Find("note")->String());
  // |x - median| are 1 0 2 and 0.5 0.5: between 3 (1 - 4/5)^2 + 2 (1/2 - 4/5)^2
  // = 3/10, within 2 + 0 = 2, F = (3/10) / (2/3) = 9/20 on 1 and 3 df.
  EXPECT_NEAR(0.45, At(*wb, "assumptions.levene.f").Number(), 1e-12);
  EXPECT_EQ(1, At(*wb, "assumptions.levene.df1").Number());
  EXPECT_EQ(3, At(*wb, "assumptions.levene.df2").Number());
  EXPECT_EQ(nullptr, wb->LastReport.Results.Find("effect_sizes")) << "the other section is off";
}

// η^2 of the one-way design is SA / ST: the section's value agrees with the
// table's own sums to the last digits, and its interval holds it.
TEST(SectionTwins, TheEffectSizesAgreeWithTheTableToAllTheirDigits) {
  auto wb = Sheet({{"", "4.2", "5.1", "3.9", "4.8"}, {"", "6.1", "5.9", "7.2", "6.6"}, {"", "5.0", "4.4", "5.3", "4.9"}});
  for (int c : {1, 2, 3}) wb->GroupFlags[c] = 1;
  ScriptedHost host;
  host.OneWay = [](OneWaySettings& s) { return s.Factorial = 1, s.Repeated = 0, true; };
  wb->Options.Extras.EffectSizes = true;
  ASSERT_EQ(Outcome::Reported, RunAnalysis(cmd::OneWayAnova, *wb, host));
  const double eta = At(*wb, "effect_sizes.eta_squared.value").Number();
  EXPECT_NEAR(At(*wb, "anova.between.ss").Number() / At(*wb, "anova.total.ss").Number(), eta, 1e-13);
  const Json& ci = At(*wb, "effect_sizes.eta_squared.ci");
  ASSERT_EQ(2u, ci.Items().size());
  EXPECT_LT(ci.Items()[0].Number(), eta);
  EXPECT_GT(ci.Items()[1].Number(), eta);
  ASSERT_EQ(1u, At(*wb, "effect_sizes.apa").Items().size());
  const std::string apa = At(*wb, "effect_sizes.apa").Items()[0].String();
  EXPECT_EQ(0u, apa.rfind("F(2, 9) = ", 0)) << apa;
  EXPECT_NE(std::string::npos, std::string(wb->Results.View()).find(Sj("記載例：" + apa + "\r\n")));
}

}  // namespace
}  // namespace dalvora
