#include "ui/ClipboardExchange.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <string_view>

#include "io/CellClipboard.h"
#include "model/Workbook.h"
#include "ui/FigureExport.h"
#include "ui/ResultsHtml.h"
#include "ui/UiText.h"

namespace dalvora {

bool ClipboardHasText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

void CopyView(Workbook& wb, const std::function<QImage()>& viewPicture) {
  QClipboard* clipboard = QApplication::clipboard();
  switch (wb.View) {
    case ViewMode::Sheet:
      clipboard->setText(FromCp932(CopySelectionText(wb)));
      return;
    case ViewMode::Result: {
      const QString text = FromCp932(wb.Results.Text());
      auto* data = new QMimeData;
      data->setText(text);
      data->setHtml(ResultsHtml(text));
      clipboard->setMimeData(data);
      return;
    }
    case ViewMode::Histogram:
    case ViewMode::Scatter:
    case ViewMode::GroupGraph: {
      // The figure as vectors for the programs that take them, and as the
      // same figure in pixels for the rest.
      auto* data = new QMimeData;
      if (!AddFigure(*data, wb)) data->setImageData(viewPicture());
      clipboard->setMimeData(data);
      return;
    }
    default: return;
  }
}

void CutCells(Workbook& wb, Host& host) {
  QApplication::clipboard()->setText(FromCp932(CutSelection(wb, host)));
}

void PasteCells(Workbook& wb, Host& host) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  // Checked and cut on the UTF-8 bytes: only what the cells keep is
  // converted, so a huge clipboard text is refused or pasted in one scan.
  const QByteArray utf8 = data->text().toUtf8();
  PasteUtf8Text(wb, host, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace dalvora
