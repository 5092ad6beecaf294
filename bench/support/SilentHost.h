// A host for benchmarks: questions answered OK, every dialog cancelled.
#pragma once
#include <string>
#include <string_view>

#include "model/Host.h"

namespace dalvora {

class SilentHost : public Host {
 public:
  Answer Ask(std::string_view, std::string_view, Buttons) override { return Answer::Ok; }
  bool ChooseFile(FileDialog, std::string&) override { return false; }
  bool EditOneWay(OneWaySettings&) override { return false; }
  bool EditTwoWayNoRep(CompareSettings&) override { return false; }
  bool EditTwoWayRep(CompareSettings&) override { return false; }
  bool EditCurve(CurveSettings&) override { return false; }
  bool EditRandom(RandomSettings&) override { return false; }
  bool EditControl(int&, const std::vector<int>&) override { return false; }
};

}  // namespace dalvora
