// Each shipped example opens in dalvora-batch and its suggested analysis
// reports the published result.
#include <gtest/gtest.h>

#include <algorithm>

#include "ProcessRun.h"

namespace dalvora::test {
namespace {

namespace fs = std::filesystem;

const fs::path kBatch = fs::path(DALVORA_BINARY_DIR) / "tools" / "dalvora-batch";
const fs::path kExampleDir = fs::path(DALVORA_SOURCE_DIR) / "examples";

struct Example {
  const char* name;
  std::vector<std::string> design;  // what the workbook stores: groups, grid, names
  std::vector<std::string> run;     // what it cannot store: the command and its choices
  std::vector<std::string> expected;
};

// The statistics agree with the published analyses of these data sets
// (t = -4.062 for the sleep data; F = 4.846 for PlantGrowth; F = 15.572,
// 92.000 and 4.107 for ToothGrowth; Yates' chi-square 10.458 for the twins).
const Example kShipped[] = {
    {"sleep",
     {},
     {"--command", "107"},
     {"<<< 対応のあるｔ検定 >>>\n", "第1列\t10\t\t0.750000\t1.789010\t0.565735\n",
      "第2列\t10\t\t2.330000\t2.002249\t0.633167\n", "-4.062128\t9\t\tp=0.0028\n",
      "判定：有意水準５％有意差あり １％有意差あり\n"}},
    {"plantgrowth",
     {"--groups", "1,2,3"},
     {"--command", "109", "--compare", "tukey"},
     {"<<< 一元配置---Factorial >>>\n", "第1列:対照\n第2列:処理1\n第3列:処理2\n",
      "因子間変動\tSA= 3.766\t2\tVA=  1.88\tFA= 4.846*\tp=0.0159\n", "有意水準5%有意差あり 1%有意差なし\n",
      "第1列 v.s. 第2列:-\n第1列 v.s. 第3列:-\n第2列 v.s. 第3列:*\n"}},
    {"toothgrowth",
     {"--grid", "A1B1=1,A1B2=2,A1B3=3,A2B1=4,A2B2=5,A2B3=6", "--names-a", "アスコルビン酸,オレンジジュース",
      "--names-b", "0.5mg/日,1mg/日,2mg/日"},
     {"--command", "111", "--compare", "tukey"},
     {"<<< 二元配置：繰り返しあり---Factorial >>>\n", "FA=15.572**\tp=0.0002\n", "FB=92.000**\tp<0.0001\n",
      "交互作用(A*B)\tSAB=108.319\t2\tVAB=54.160\tFAB= 4.107*\tp=0.0219\n", "誤差変動\tSE=712.106\t54\tVE=13.187\n",
      "有意水準5%：交互作用あり。\n", "第2列 v.s. 第5列:**\n"}},
    {"twins",
     {},
     {"--command", "112", "--select", "1,1,2,2"},
     {"<<< カイ２乗検定 >>>\n選択されたセル範囲：C1R1-C2R2\n", "1\t\t10.458145**\tp=0.0012\n",
      "判定：有意水準５％仮説を棄却 １％仮説を棄却\n"}},
};

std::string WithoutCr(std::string s) {
  std::erase(s, '\r');
  return s;
}

ProcessResult Batch(const std::vector<std::string>& options, const fs::path& file) {
  std::vector<std::string> argv = {kBatch.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(file.string());
  return RunProcess(argv);
}

class ExampleRun : public ::testing::TestWithParam<Example> {
 protected:
  void SetUp() override {
    if (!fs::exists(kBatch)) GTEST_SKIP() << "dalvora-batch is not built in " << kBatch.parent_path();
  }
  void ExpectReport(const ProcessResult& r) {
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = WithoutCr(r.out);
    for (const std::string& line : GetParam().expected) EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
  }
};

TEST_P(ExampleRun, CsvWithItsDesignGivesTheReport) {
  std::vector<std::string> options = GetParam().design;
  options.insert(options.end(), GetParam().run.begin(), GetParam().run.end());
  ExpectReport(Batch(options, kExampleDir / (std::string(GetParam().name) + ".csv")));
}

TEST_P(ExampleRun, WorkbookAloneGivesTheReport) {
  ExpectReport(Batch(GetParam().run, kExampleDir / (std::string(GetParam().name) + ".dlv")));
}

// The shipped workbook is exactly what its CSV and design make, so the two
// never drift apart (examples/make-workbooks.sh makes them).
TEST_P(ExampleRun, WorkbookIsItsCsvWithTheDesign) {
  TempFolder scratch;
  const fs::path made = scratch.Dir() / "made.dlv";
  std::vector<std::string> options = GetParam().design;
  options.insert(options.end(), {"--save", made.string()});
  ProcessResult r = Batch(options, kExampleDir / (std::string(GetParam().name) + ".csv"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(WithoutCr(r.err).empty()) << r.err;  // nothing dropped on import
  EXPECT_EQ(ReadWholeFile(made), ReadWholeFile(kExampleDir / (std::string(GetParam().name) + ".dlv")))
      << "run examples/make-workbooks.sh";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleRun, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dalvora::test
