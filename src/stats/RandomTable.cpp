/*
 * Draws two random allocation tables from one seeded generator and prints them as tab-separated
 * rows. The first table spreads the group numbers over all its cells, while the second shuffles
 * them within each row. The command hands RunReport callbacks that share the workbook's random
 * settings, and the draw relies on the range check to stay inside the fixed arrays.
 */
#include "stats/RandomTable.h"

#include <cstring>
#include <random>
#include <string>

#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Report.h"
#include "model/Workbook.h"
#include "stats/Analyses.h"
#include "stats/ReportRun.h"

namespace dalvora {
namespace {

// Draws x mod g until group x still has room below `limit`, then counts it.
int DrawWithRoom(std::mt19937& gen, int g, int* counts, int limit) {
  // Ends only while some group has room, so a caller may ask for at most g * limit numbers per set
  // of counts.
  for (;;) {
    const int x = static_cast<int>(gen() % static_cast<unsigned>(g));
    if (counts[x] < limit) {
      ++counts[x];
      return x + 1;
    }
  }
}

// The dialog's field as typed; it need not hold its terminating zero.
double FieldNumber(const char* field, std::size_t size) {
  return TextToNumber(std::string(field, strnlen(field, size)).c_str());
}

}  // namespace

RandomTables MakeRandomTables(int g, int r, std::uint64_t seed) {
  RandomTables t;
  t.Groups = g;
  t.Repetitions = r;
  // Both halves of the 64-bit seed feed the sequence, so seeds differing only in the upper half
  // still differ here.
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  std::mt19937 gen(seq);
  int counts[RandomTables::kMaxGroups] = {};
  // Makes exactly g * r draws with limit r, so every group ends with r cells: g = 3 and r = 2 give
  // six cells, each number twice.
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < g; ++j) t.Complete[i][j] = DrawWithRoom(gen, g, counts, r);
  // Fresh counts per row and a limit of 1 make each row a permutation of 1..g. This continues the
  // same generator, so swapping the two loops would change both tables for a given seed.
  for (int i = 0; i < r; ++i) {
    int inBlock[RandomTables::kMaxGroups] = {};
    for (int j = 0; j < g; ++j) t.Blocks[i][j] = DrawWithRoom(gen, g, inBlock, 1);
  }
  return t;
}

std::string CheckRandomSettings(const RandomSettings& s) {
  const double groups = FieldNumber(s.Groups, sizeof s.Groups);
  const double repetitions = FieldNumber(s.Repetitions, sizeof s.Repetitions);
  // Written as a negated range so that a NaN is refused too.
  if (!(groups >= 2 && groups <= 10)) return "Group数には2から10までの整数を入力してください。";
  if (!(repetitions >= 1 && repetitions <= 30)) return "繰り返し数には1から30までの整数を入力してください。";
  return {};
}

void WriteRandomTables(ResultText& out, const RandomTables& t) {
  const int g = t.Groups, r = t.Repetitions;
  ReportLine(out, "<<< 乱数表の作成 >>>\r\n1から%dまでの整数の乱数表(繰り返し数%d)\r\n", g, r);
  ReportLine(out, "[完全無作為化法]\r\n");
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < g; ++j)
      ReportLine(out, j + 1 < g ? "\t%3d" : "\t%3d\r\n", t.Complete[i][j]);
  ReportLine(out, "\r\n");
  ReportLine(out, "[乱塊法]\r\n");
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < g; ++j)
      ReportLine(out, j + 1 < g ? "\t%3d" : "\t%3d\r\n", t.Blocks[i][j]);
  ReportLine(out, "\r\n");
}

Outcome RandomNumberTable(Workbook& wb, Host& host) {
  RandomSettings& s = wb.Options.Random;
  return RunReport<RandomTables>(
      wb, host,
      {.Options = [&] { return host.EditRandom(s); },
       .Check = [&] { return CheckRandomSettings(s); },
       .Compute =
           [&] {
             const int g = static_cast<int>(FieldNumber(s.Groups, sizeof s.Groups));
             const int r = static_cast<int>(FieldNumber(s.Repetitions, sizeof s.Repetitions));
             const std::uint64_t seed = host.RandomSeed();
             // Kept with the report: the same seed, g and r reproduce both tables.
             wb.LastReport.Seed = seed;
             return MakeRandomTables(g, r, seed);
           },
       .Write = WriteRandomTables});
}

}  // namespace dalvora
