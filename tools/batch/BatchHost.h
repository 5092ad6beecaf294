// The Host of dalvora-batch: messages go to standard error, questions are
// answered so that nothing is saved or replaced unasked, option dialogs take
// the settings already given on the command line.
#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/Host.h"

namespace dalvora::batch {

class BatchHost : public Host {
 public:
  explicit BatchHost(std::ostream& err) : err_(err) {}

  Answer Ask(std::string_view text, std::string_view caption, Buttons buttons) override;
  bool ChooseFile(FileDialog kind, std::string& path) override;
  bool EditOneWay(OneWaySettings&) override { return true; }
  bool EditTwoWayNoRep(CompareSettings&) override { return true; }
  bool EditTwoWayRep(CompareSettings&) override { return true; }
  bool EditCurve(CurveSettings&) override { return true; }
  bool EditRandom(RandomSettings&) override { return true; }
  // The control comes from --control, already in the settings.
  bool EditControl(int&, const std::vector<int>&) override { return true; }
  std::uint64_t RandomSeed() override { return Seed ? *Seed : Host::RandomSeed(); }

  // While set, message lines are kept here instead of being printed.
  bool Collecting = false;
  std::vector<std::string> Collected;
  // The answer of the next results-file dialog; cleared when used.
  std::optional<std::string> ResultsFile;
  std::optional<std::uint64_t> Seed;
  // The last message told (UTF-8, on one line): a refusal's, for --json.
  std::string LastMessage;

  void Flush();

 private:
  void Line(const std::string& line);
  std::ostream& err_;
};

}  // namespace dalvora::batch
