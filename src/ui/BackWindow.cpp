#include "ui/BackWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QWheelEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "graphs/layout/GraphCommands.h"
#include "graphs/views/AverageWindow.h"
#include "graphs/views/HisoWindow.h"
#include "graphs/views/ScatterWindow.h"
#include "io/CellClipboard.h"
#include "io/ResultsFile.h"
#include "model/CommandTable.h"
#include "model/Cp932.h"
#include "print/BackPrintout.h"
#include "stats/Analyses.h"
#include "ui/ColWindow.h"
#include "ui/DataSetWindow.h"
#include "ui/FigureExport.h"
#include "ui/HeaderPanes.h"
#include "ui/OptionDialogs.h"
#include "ui/QtHost.h"
#include "ui/ResultWindow.h"
#include "print/PdfExport.h"
#include "ui/ResultsHtml.h"
#include "ui/RowWindow.h"
#include "ui/SheetGeometry.h"
#include "ui/SheetWindow.h"
#include "ui/UiText.h"
#include "ui/ZeroWindow.h"

namespace dalvora {

namespace {
const QColor kLightGrey(192, 192, 192);
constexpr int kThumbStep = 10;
}  // namespace

BackWindow::BackWindow(QWidget* parent)
    : QWidget(parent), wb_(std::make_unique<Workbook>()), host_(std::make_unique<QtHost>(*this)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kLightGrey);
  setPalette(p);

  sheet_ = new SheetWindow(*wb_, this);
  result_ = new ResultWindow(*wb_, this);
  zero_ = new ZeroWindow(*wb_, this);
  col_ = new ColWindow(*wb_, this);
  row_ = new RowWindow(*wb_, this);
  hiso_ = new HisoWindow(*wb_, *host_, this);
  average_ = new AverageWindow(*wb_, *host_, this);
  scatter_ = new ScatterWindow(*wb_, *host_, this);
  dataSet_ = new DataSetWindow(*wb_, *host_, this);
  for (QWidget* view : {static_cast<QWidget*>(hiso_), static_cast<QWidget*>(average_),
                        static_cast<QWidget*>(scatter_), static_cast<QWidget*>(dataSet_)})
    view->setFocusPolicy(Qt::NoFocus);

  connect(sheet_, &SheetWindow::HorizontallyScrolled, col_, &ColWindow::RedrawHeader);
  connect(sheet_, &SheetWindow::VerticallyScrolled, row_, &RowWindow::RedrawHeader);
  connect(zero_, &ZeroWindow::RedrawRequested, this, &BackWindow::RedrawPanes);
  connect(col_, &ColWindow::RedrawRequested, this, &BackWindow::RedrawPanes);
  connect(row_, &RowWindow::RedrawRequested, this, &BackWindow::RedrawPanes);
  connect(dataSet_, &DataSetWindow::Edited, this, &BackWindow::StateChanged);
  // A click anywhere on the sheet ends the typing that undoes as one step.
  for (QWidget* pane : {static_cast<QWidget*>(sheet_), static_cast<QWidget*>(zero_),
                        static_cast<QWidget*>(col_), static_cast<QWidget*>(row_)})
    pane->installEventFilter(this);
  ApplyLayout();
}

BackWindow::~BackWindow() = default;

Host& BackWindow::HostSeam() { return *host_; }

// ------------------------------------------------------------------ layout

void BackWindow::ShowView(int mode) { wb_->ShowView(*host_, mode); }

void BackWindow::ApplyLayout() {
  const int w = width(), h = height();
  const int strip = kStripHeight;
  auto place = [](QWidget* view, bool shown, const QRect& rect) {
    if (shown) {
      view->setGeometry(rect);
      view->show();
    } else {
      view->hide();
      view->setGeometry(0, 0, 0, 0);
    }
  };
  const int mode = wb_->ViewMode;
  const bool sheet = mode == kSheetView;
  place(zero_, sheet, QRect(0, strip, kRowHeaderWidth, kHeaderHeight));
  place(col_, sheet, QRect(kRowHeaderWidth, strip, w - kRowHeaderWidth, kHeaderHeight));
  place(row_, sheet, QRect(0, strip + kHeaderHeight, kRowHeaderWidth, h - strip - kHeaderHeight));
  place(sheet_, sheet,
        QRect(kRowHeaderWidth, strip + kHeaderHeight, w - kRowHeaderWidth, h - strip - kHeaderHeight));
  const QRect below(0, strip, w, h - strip);
  place(result_, mode == kResultView, below);
  place(hiso_, mode == kHistogramView, below);
  place(scatter_, mode == kScatterView, below);
  place(average_, mode == kGroupGraphView, below);
  place(dataSet_, mode == kTwoFactorView, below);
  if (mode == kResultView) result_->Refresh();
  // The input method is offered only where typing goes into a cell.
  if (QInputMethod* im = QGuiApplication::inputMethod()) im->update(Qt::ImEnabled);
  update();
  emit StateChanged();
}

void BackWindow::resizeEvent(QResizeEvent*) { ApplyLayout(); }

QWidget* BackWindow::ActiveView() const {
  switch (wb_->ViewMode) {
    case kResultView: return result_;
    case kHistogramView: return hiso_;
    case kScatterView: return scatter_;
    case kGroupGraphView: return average_;
    case kTwoFactorView: return dataSet_;
    default: return sheet_;
  }
}

bool BackWindow::PaintGraphView(QPainter& painter, const QSize& size) const {
  switch (wb_->ViewMode) {
    case kHistogramView: hiso_->PaintTo(painter, size); return true;
    case kScatterView: scatter_->PaintTo(painter, size); return true;
    case kGroupGraphView: average_->PaintTo(painter, size); return true;
    case kTwoFactorView: dataSet_->PaintTo(painter, size); return true;
    default: return false;
  }
}

// ------------------------------------------------------------------ painting

QString BackWindow::StatusText() const {
  const QString text = wb_->ViewMode == kSheetView
                           ? QStringLiteral("Ｘ：第%1列　Ｙ：第%2列  Deleteでセルのデータを消去します。")
                           : QStringLiteral("Ｘ：第%1列　Ｙ：第%2列　Escでデータ入力画面に戻ります。");
  return text.arg(wb_->XCol).arg(wb_->YCol);
}

void BackWindow::PaintStatusStrip(QPainter& painter, int width) const {
  painter.fillRect(QRect(0, 0, width, kStripHeight), kLightGrey);
  painter.setFont(MinchoFont(14));
  painter.setPen(Qt::black);
  painter.drawText(10, 2 + painter.fontMetrics().ascent(), StatusText());
}

void BackWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintStatusStrip(painter, width());
}

void BackWindow::RedrawPanes(int panes) {
  if (panes & kRedrawSheet) sheet_->RedrawAll();
  if (panes & kRedrawColHeader) col_->RedrawHeader();
  if (panes & kRedrawRowHeader) row_->RedrawHeader();
  zero_->update();
  emit StateChanged();
}

void BackWindow::RefreshViews() {
  for (QWidget* view : {static_cast<QWidget*>(sheet_), static_cast<QWidget*>(zero_),
                        static_cast<QWidget*>(col_), static_cast<QWidget*>(row_),
                        static_cast<QWidget*>(hiso_), static_cast<QWidget*>(average_),
                        static_cast<QWidget*>(scatter_), static_cast<QWidget*>(dataSet_)})
    view->update();
  result_->Refresh();
  update();
  emit StateChanged();
}

void BackWindow::RepaintPane(Pane pane) {
  switch (pane) {
    case Pane::All: RefreshViews(); return;
    case Pane::Sheet: RedrawPanes(kRedrawAllPanes); return;
    case Pane::StatusStrip: update(0, 0, width(), kStripHeight); return;
    case Pane::Results: result_->Refresh(); return;
    case Pane::ResultsHome: result_->ScrollTo(0, 0); return;
    case Pane::TwoFactor: dataSet_->update(); return;
    case Pane::Graphs:
      hiso_->update();
      average_->update();
      scatter_->update();
      return;
  }
}

// ------------------------------------------------------------------ commands

bool BackWindow::ClipboardHasText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

bool BackWindow::IsCommandEnabled(int id) const {
  return dalvora::IsCommandEnabled(id, wb_->ViewMode, ClipboardHasText(), wb_->History.CanUndo(),
                                   wb_->History.CanRedo());
}

bool BackWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) wb_->History.CloseTyping();
  return QWidget::eventFilter(watched, event);
}

void BackWindow::UndoCommand(bool redo) {
  if (redo ? wb_->History.Redo(*wb_) : wb_->History.Undo(*wb_)) RefreshViews();
}

bool BackWindow::HandleCommand(int id) {
  Host& host = *host_;
  Workbook& wb = *wb_;
  wb.History.CloseTyping();
  switch (id) {
    case cmd::Undo: UndoCommand(false); break;
    case cmd::Redo: UndoCommand(true); break;
    case cmd::SaveResults: SaveResultsAsText(wb, host); break;
    case cmd::Print: PrintCurrentView(this, *this); break;
    case cmd::SavePdf: SaveResultsAsPdf(*this); break;
    case cmd::Cut: CutCommand(); break;
    case cmd::Copy: CopyCommand(); break;
    case cmd::Paste: PasteCommand(); break;
    case cmd::SetX: wb.SetXFromCurrent(host); break;
    case cmd::SetY: wb.SetYFromCurrent(host); break;
    case cmd::OneFactorSetting: {
      EditScope edit(wb, EditKind::OneFactor);
      RunOneFactorDialog(this, wb);
      break;
    }
    case cmd::TwoFactorSetting: ShowView(kTwoFactorView); break;
    case cmd::Scatter: ScatterCommand(wb, host); break;
    case cmd::Histogram: HistogramCommand(wb, host); break;
    case cmd::GroupGraphTwo: GroupGraphCommand(wb, host, 0); break;
    case cmd::GroupGraphOneFactor: GroupGraphCommand(wb, host, 1); break;
    case cmd::GroupGraphTwoFactor: GroupGraphCommand(wb, host, 2); break;
    case cmd::SheetWindow: ShowView(kSheetView); break;
    case cmd::ResultWindow: ShowView(kResultView); break;
    case cmd::SaveFigure: SaveFigureCommand(this, wb, host); break;
    default:
      if (!IsAnalysisCommand(id)) return false;
      RunAnalysis(id, wb, host);
      break;
  }
  // Whatever the command changed shows at once in the view it left us in.
  ActiveView()->update();
  if (wb.ViewMode == kResultView) result_->Refresh();
  if (wb.ViewMode == kSheetView) RedrawPanes(kRedrawAllPanes);
  update(0, 0, width(), kStripHeight);
  emit StateChanged();
  return true;
}

void BackWindow::CopyCommand() {
  QClipboard* clipboard = QApplication::clipboard();
  switch (wb_->ViewMode) {
    case kSheetView:
      clipboard->setText(FromCp932(CopySelectionText(*wb_)));
      return;
    case kResultView: {
      const QString text = FromCp932(wb_->Results.Text());
      auto* data = new QMimeData;
      data->setText(text);
      data->setHtml(ResultsHtml(text));
      clipboard->setMimeData(data);
      return;
    }
    case kHistogramView:
    case kScatterView:
    case kGroupGraphView: {
      QWidget* view = ActiveView();
      QImage image(view->size(), QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      PaintGraphView(painter, view->size());
      painter.end();
      // Beside the bitmap, the figure as vectors for programs that take them.
      auto* data = new QMimeData;
      data->setImageData(image);
      AddFigureSvg(*data, *wb_);
      clipboard->setMimeData(data);
      return;
    }
    default: return;  // the two-factor setting has nothing to copy
  }
}

void BackWindow::CutCommand() {
  if (wb_->ViewMode != kSheetView) return;
  QApplication::clipboard()->setText(FromCp932(CutSelection(*wb_, *host_)));
  RedrawPanes(kRedrawSheet);
}

void BackWindow::PasteCommand() {
  if (wb_->ViewMode != kSheetView) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data && data->hasText()) {
    // Checked and cut on the UTF-8 bytes: only what the cells keep is
    // converted, so a huge clipboard text is refused or pasted in one scan.
    const QByteArray utf8 = data->text().toUtf8();
    PasteUtf8Text(*wb_, *host_, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  }
  RedrawPanes(kRedrawAllPanes);
}

// ------------------------------------------------------------------ typing

void BackWindow::TypeText(const QString& text) {
  if (wb_->ViewMode != kSheetView || text.isEmpty()) return;
  EditScope edit(*wb_, EditKind::Typing);
  const int col = wb_->CurrentCol, row = wb_->CurrentRow;
  StatData& column = wb_->Columns[col];
  const bool dataCell = col >= 1 && row >= 1;
  for (const QChar ch : text) {
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) continue;  // keys, not characters
    int unmappable = 0;
    const QByteArray utf8 = QString(ch).toUtf8();
    const std::string bytes = Utf8ToCp932(std::string_view(utf8.constData(), utf8.size()), &unmappable);
    if (bytes.empty() || unmappable > 0) continue;  // nothing CP932 can store
    if (bytes.size() == 2) {
      // A double-byte character goes in whole or not at all, so that a
      // full cell never ends in half a character; data cells refuse it.
      if (dataCell || column.TextLength(row) + 2 > StatData::kMaxText) continue;
    }
    for (const char b : bytes) {
      if (col == 0) column.AppendRaw(row, b);
      else column.AppendTyped(row, b);
    }
  }
  wb_->Modified = true;
  sheet_->RedrawSelectionChange(wb_->CurrentCol, wb_->CurrentRow, wb_->SelEndCol, wb_->SelEndRow);
  emit StateChanged();
}

void BackWindow::Backspace() {
  EditScope edit(*wb_, EditKind::Typing);
  const int col = wb_->CurrentCol, row = wb_->CurrentRow;
  StatData& column = wb_->Columns[col];
  const char* text = column.CellText(row);
  const int n = column.TextLength(row);
  // The last character may be two bytes; take it off whole.
  int last = 0;
  for (int i = 0; i < n;) {
    last = i;
    i += IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < n ? 2 : 1;
  }
  const int bytes = n - last;
  for (int i = 0; i < std::max(1, bytes); ++i) column.RemoveLastChar(row);
  wb_->Modified = true;
  sheet_->RedrawSelectionChange(col, row, wb_->SelEndCol, wb_->SelEndRow);
  emit StateChanged();
}

void BackWindow::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) TypeText(event->commitString());
  sheet_->SetPreedit(wb_->ViewMode == kSheetView ? event->preeditString() : QString());
  event->accept();
}

QVariant BackWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return wb_->ViewMode == kSheetView;
    case Qt::ImCursorRectangle: {
      const QPoint origin = sheet_->pos();
      return QRect(origin.x() + ColumnLeft(*wb_, wb_->CurrentCol),
                   origin.y() + RowTop(*wb_, wb_->CurrentRow),
                   wb_->ColWidths[wb_->CurrentCol], wb_->RowHeight);
    }
    default: return QWidget::inputMethodQuery(query);
  }
}

bool BackWindow::focusNextPrevChild(bool) { return false; }  // Tab is a key of the sheet

// The wheel over a header (or the strip) scrolls the sheet as well.
void BackWindow::wheelEvent(QWheelEvent* event) {
  if (wb_->ViewMode == kSheetView) QApplication::sendEvent(sheet_, event);
}

// ------------------------------------------------------------------ keys

void BackWindow::keyPressEvent(QKeyEvent* event) {
  switch (wb_->ViewMode) {
    case kSheetView: SheetKey(event); return;
    case kResultView: ResultKey(event); return;
    default: break;
  }
  if (event->key() == Qt::Key_Escape) {
    if (wb_->ViewMode == kScatterView) wb_->Graphs.SetCurveType(GraphState::kNoCurve);
    ShowView(kSheetView);
  } else if (event->key() == Qt::Key_Delete && wb_->ViewMode == kTwoFactorView) {
    wb_->ClearDataSettings(*host_);
    dataSet_->update();
    emit StateChanged();
  }
}

void BackWindow::ResultKey(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Left: result_->ScrollBy(-1, 0); break;
    case Qt::Key_Right: result_->ScrollBy(1, 0); break;
    case Qt::Key_Up: result_->ScrollBy(0, -1); break;
    case Qt::Key_Down: result_->ScrollBy(0, 1); break;
    case Qt::Key_Home: result_->ScrollTo(0, ctrl ? 0 : result_->PositionY()); break;
    case Qt::Key_End:
      result_->ScrollTo(ResultWindow::kRangeX, ctrl ? result_->RangeY() : result_->PositionY());
      break;
    case Qt::Key_Escape: ShowView(kSheetView); break;
    case Qt::Key_Delete:
      wb_->ClearResults(*host_);
      emit StateChanged();
      break;
    default: break;
  }
}

void BackWindow::SheetKey(QKeyEvent* event) {
  Workbook& wb = *wb_;
  const QSize client = sheet_->ClientSize();
  const VisibleRange visible = VisibleCells(wb, client.width(), client.height());
  const int o1 = wb.CurrentCol, p1 = wb.CurrentRow, o2 = wb.SelEndCol, p2 = wb.SelEndRow;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const int hStep = wb.DefaultColWidth, vStep = 2 * wb.RowHeight;
  const int hLimit = wb.DefaultColWidth * 31 / 2, vLimit = wb.RowHeight * 301 / 2;
  const bool roomBelow = RowBottom(wb, Workbook::kLastRow) > client.height() + 10;
  const bool roomRight = ColumnRight(wb, Workbook::kLastCol) > client.width() + 10;

  auto selectionOnly = [&] { sheet_->RedrawSelectionChange(o1, p1, o2, p2); };
  auto scrolledDown = [&] {
    wb.ScrollY += vStep;
    sheet_->RedrawAll();
    row_->RedrawHeader();
    if (wb.ScrollY < vLimit) sheet_->SetVerticalThumb(sheet_->VerticalThumb() + kThumbStep);
  };
  auto scrolledUp = [&] {
    wb.ScrollY = std::max(0, wb.ScrollY - vStep);
    sheet_->RedrawAll();
    row_->RedrawHeader();
    if (wb.ScrollY < vLimit) sheet_->SetVerticalThumb(sheet_->VerticalThumb() - kThumbStep);
  };

  // Any key but a character or Backspace ends the typing that undoes as one
  // step; Shift and the other modifiers on their own do not.
  const bool modifierOnly = event->key() >= Qt::Key_Shift && event->key() <= Qt::Key_ScrollLock;
  const bool typing = modifierOnly || event->key() == Qt::Key_Backspace ||
                      (!ctrl && !event->text().isEmpty() && event->text().front().unicode() >= 0x20);
  if (!typing) wb.History.CloseTyping();
  switch (event->key()) {
    case Qt::Key_Backspace: Backspace(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      wb.MoveDown();
      if (wb.CurrentRow >= visible.LastRow && roomBelow) scrolledDown();
      selectionOnly();
      return;
    case Qt::Key_Escape: ShowView(kSheetView); return;
    case Qt::Key_Home:
      if (ctrl) {
        wb.CurrentCol = wb.SelEndCol = 1;
        wb.CurrentRow = wb.SelEndRow = 1;
        wb.ScrollY = 0;
        sheet_->SetVerticalThumb(0);
      } else {
        wb.CurrentCol = wb.SelEndCol = 1;
        wb.SelEndRow = wb.CurrentRow;
      }
      wb.ScrollX = 0;
      sheet_->SetHorizontalThumb(0);
      RedrawPanes(kRedrawAllPanes);
      return;
    case Qt::Key_Left:
      shift ? wb.ShrinkLeft() : wb.MoveLeft();
      if (visible.FirstCol < wb.CurrentCol && visible.FirstCol < wb.SelEndCol) {
        selectionOnly();
        return;
      }
      wb.ScrollX = std::max(0, wb.ScrollX - hStep);
      sheet_->RedrawAll();
      col_->RedrawHeader();
      if (wb.ScrollX < hLimit) sheet_->SetHorizontalThumb(sheet_->HorizontalThumb() - kThumbStep);
      return;
    case Qt::Key_Right:
      shift ? wb.ExtendRight() : wb.MoveRight();
      if (wb.CurrentCol < visible.FirstCrossingCol && wb.SelEndCol < visible.FirstCrossingCol) {
        selectionOnly();
        return;
      }
      if (roomRight) wb.ScrollX += hStep;
      sheet_->RedrawAll();
      col_->RedrawHeader();
      if (wb.ScrollX < hLimit) sheet_->SetHorizontalThumb(sheet_->HorizontalThumb() + kThumbStep);
      return;
    case Qt::Key_Up:
      shift ? wb.ShrinkUp() : wb.MoveUp();
      if (wb.CurrentRow >= visible.FirstRow && wb.SelEndRow >= visible.FirstRow) {
        selectionOnly();
        return;
      }
      scrolledUp();
      return;
    case Qt::Key_Down:
      shift ? wb.ExtendDown() : wb.MoveDown();
      if (wb.CurrentRow < visible.LastRow && wb.SelEndRow < visible.LastRow) {
        selectionOnly();
        return;
      }
      if (roomBelow) wb.ScrollY += vStep;
      sheet_->RedrawAll();
      row_->RedrawHeader();
      if (wb.ScrollY < vLimit) sheet_->SetVerticalThumb(sheet_->VerticalThumb() + kThumbStep);
      return;
    case Qt::Key_Delete:
      wb.ClearSelectedCells(*host_);
      emit StateChanged();
      return;
    default: break;
  }
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
  TypeText(event->text());
}

}  // namespace dalvora
