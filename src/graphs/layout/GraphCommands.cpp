/*
 * Each command records its choice in the workbook's graph state and then shows the matching view.
 * The histogram and group commands check their data first, so a failed check leaves that state and
 * the view as they were.
 */
#include "graphs/layout/GraphCommands.h"

#include "graphs/layout/GroupGraphLayout.h"
#include "graphs/layout/HistogramLayout.h"
#include "model/Host.h"
#include "model/Workbook.h"

namespace dalvora {

void ScatterCommand(Workbook& wb, Host& host) {
  // Drops any curve chosen earlier, so a figure planned now has points alone.
  wb.Graphs.SetCurveType(GraphState::kNoCurve);
  wb.Modified = true;
  wb.ShowView(host, ViewMode::Scatter);
}

void HistogramCommand(Workbook& wb, Host& host) {
  const int c = wb.CurrentCol;
  if (c == 0) {
    host.Tell("ヒストグラムを作成したい列のセルを選択してください。");
    return;
  }
  if (wb.ColumnCount(c) < 4) {
    host.Tell("データが少なすぎます。");
    return;
  }
  // PlanHistogram draws from this stored tally, not from the column's cells.
  wb.Graphs.Histogram = CountHistogram(wb, c);
  wb.Modified = true;
  wb.ShowView(host, ViewMode::Histogram);
  host.Repaint(Pane::Graphs);
}

void GroupGraphCommand(Workbook& wb, Host& host, GroupGraphKind kind) {
  switch (kind) {
    case GroupGraphKind::TwoGroups:
      if (wb.ColumnCount(wb.XCol) < 3 || wb.ColumnCount(wb.YCol) < 3) {
        host.Tell("データ数が少なすぎます。");
        return;
      }
      break;
    case GroupGraphKind::OneFactor:
      // Three groups pass and two do not, the same limit PlanGroups applies.
      if (wb.GroupCount() <= 2) {
        host.Tell("データ設定が正しくありません。");
        return;
      }
      break;
    case GroupGraphKind::TwoFactors:
      if (!TwoFactorDesignValid(wb)) {
        host.Tell("データ設定が正しくありません。");
        return;
      }
      break;
    default: return;
  }
  wb.Graphs.GroupKind = kind;
  // Goes up on every accepted command, even when the kind stays the same.
  ++wb.Graphs.GroupGraphSerial;
  wb.ShowView(host, ViewMode::GroupGraph);
  host.Repaint(Pane::Graphs);
}

}  // namespace dalvora
