// Random allocation tables: completely randomised and randomised block designs.
#pragma once
#include <cstdint>
#include <string>

#include "model/ResultText.h"
#include "model/Settings.h"

namespace dalvora {

struct RandomTables {
  static constexpr int kMaxGroups = 10;
  static constexpr int kMaxRepetitions = 30;
  int Groups = 0, Repetitions = 0;
  // Row i, position j of each table: a group number 1..Groups.
  int Complete[kMaxRepetitions][kMaxGroups] = {};
  int Blocks[kMaxRepetitions][kMaxGroups] = {};
};

// Both tables for g = 2..10 groups and r = 1..30 repetitions, from a generator
// seeded with `seed`.
RandomTables MakeRandomTables(int g, int r, std::uint64_t seed);
// The checks of the dialog's two numbers; empty when both are in range.
std::string CheckRandomSettings(const RandomSettings& s);
void WriteRandomTables(ResultText& out, const RandomTables& t);

}  // namespace dalvora
