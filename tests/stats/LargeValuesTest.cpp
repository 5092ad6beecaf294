#include <gtest/gtest.h>

#include <string>

#include "ScriptedHost.h"
#include "Sheet.h"
#include "model/CommandTable.h"
#include "stats/Analyses.h"

namespace dalvora {
namespace {

// A data file may hold a cell such as "1e999" (infinite) or "1e300" (whose
// square overflows); import and paste refuse such text, a file does not.
// No report may then print inf or nan: each analysis refuses it first.
TEST(LargeValues, AnalysesOfSumsOfSquaresRefuseThemBeforeAnyReportLine) {
  for (const char* huge : {"1e999", "1e300", "-1e999"}) {
    for (int id : {cmd::Descriptive, cmd::FTest, cmd::PairedT, cmd::UnpairedT, cmd::OneWayAnova, cmd::TwoWayNoRep, cmd::TwoWayRep}) {
      auto wb = test::Sheet({{"x", huge, "2", "4", "6"}, {"y", "1", "3", "5", "9"},
                             {"z", "3", "4", "6", "1"}});
      wb->GroupFlags[1] = wb->GroupFlags[2] = wb->GroupFlags[3] = 1;
      wb->SetCurrentCell(1, 1);
      wb->SetSelectionEnd(3, 4);
      // A 2 x 2 design with three values a cell, the huge one in A1B1.
      for (int c = 4; c <= 6; ++c) test::SetColumn(*wb, c, {1.0, 2.0, 3.0 + c});
      wb->TwoFactorGrid[0][0] = 1;
      wb->TwoFactorGrid[0][1] = 4;
      wb->TwoFactorGrid[1][0] = 5;
      wb->TwoFactorGrid[1][1] = 6;
      test::ScriptedHost host;
      host.OneWay = [](OneWaySettings&) { return true; };
      host.TwoWayNoRep = [](CompareSettings&) { return true; };
      host.TwoWayRep = [](CompareSettings&) { return true; };
      EXPECT_EQ(RunAnalysis(id, *wb, host), Outcome::Refused) << id << " " << huge;
      ASSERT_FALSE(host.Messages.empty()) << id;
      EXPECT_EQ(host.Messages.back().Text, "値が大きすぎるデータがあります。計算できません。")
          << id << " " << huge;
      EXPECT_EQ(wb->Results.Length(), 0) << id;
    }
  }
}

}  // namespace
}  // namespace dalvora
