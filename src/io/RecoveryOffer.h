// At start: offers the work of a program that ended without saving.
#pragma once
#include <string>
#include <vector>

namespace dalvora {

class Host;
class RecoveryStore;
class Workbook;

// One copy left behind, as the list of them shows it: the name is the file
// name's bytes, the rest UTF-8.
struct RecoveryEntry {
  std::string Name;    // the workbook's file name, or "（名前のない新規の文書）"
  std::string Time;    // of the last change, "2026/12/20 16:52:12"
  std::string Damage;  // why it cannot be read; empty for a sound copy
};

struct RecoveryDecision {
  enum Action { Keep, Remove, Restore };
  Action What = Keep;          // Keep: all of them stay for the next start
  std::vector<int> Items;      // Remove: these; Restore: the one to restore
};

// The one dialog that lists the copies: the desktop's, or a test's script.
class RecoveryChooser {
 public:
  virtual ~RecoveryChooser() = default;
  virtual RecoveryDecision Choose(const std::vector<RecoveryEntry>& entries) = 0;
};

// A single sound copy is offered by the question of old: Yes restores it
// (the workbook keeps its file name and counts as modified), No removes it,
// Cancel keeps it for the next start. More copies, or a damaged one, are
// offered together in the chooser's one list, asked again after each
// removal until a copy is restored, all are kept or none is left. When the
// recovery folder may not be used, that is said (once: this runs once at
// start) and nothing is offered. True when a copy was restored into wb.
bool OfferRecovery(Workbook& wb, Host& host, RecoveryStore& store, RecoveryChooser& chooser);

}  // namespace dalvora
