// At start: offers the work of a program that ended without saving.
#pragma once

namespace dalvora {

class Host;
class RecoveryStore;
class Workbook;

// Asks about each copy left behind, newest first. Yes restores it (the
// workbook keeps its file name and counts as modified), No removes it,
// Cancel keeps it for the next start; a damaged copy is reported and kept.
// True when a copy was restored into wb.
bool OfferRecovery(Workbook& wb, Host& host, RecoveryStore& store);

}  // namespace dalvora
