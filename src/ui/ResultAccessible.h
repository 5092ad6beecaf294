// The result view as read-only text for assistive technology: the report
// line by line, the caret at the first line in view.
#pragma once
#include <QAccessibleWidget>

namespace dalvora {

class ResultWindow;
class Workbook;

class ResultAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ResultAccessible(ResultWindow* view);

  // The buffer as text: CP932 converted, CR LF as one line break.
  static QString ReportText(const Workbook& wb);
  // Tells a changed report (when assistive technology listens).
  static void NotifyReport(ResultWindow* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text type) const override;
  QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  ResultWindow* View() const;
  int LineHeight() const;
  // Offset of the first character of line `line` of `text` (0-based).
  static int LineStart(const QString& text, int line);

  QString told_;
  int toldCaret_ = 0;
};

}  // namespace dalvora
