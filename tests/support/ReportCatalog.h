// One report of every kind, each made by running its analysis end to end
// through the scripted host: every analysis command, both branches of the
// unpaired t test, every comparison method, every regression curve.
#pragma once
#include <string>
#include <vector>

namespace dalvora::test {

struct SampleReport {
  std::string Name;   // what the report is, for messages
  std::string Cp932;  // the results buffer after the command
};

// Made once and kept; a case whose command did not report fails the caller's
// test through an empty Cp932.
const std::vector<SampleReport>& EveryReportKind();

}  // namespace dalvora::test
