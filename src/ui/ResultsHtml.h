// The results as HTML for the clipboard: tab-separated table lines become tables.
#pragma once
#include <QString>

namespace dalvora {

// The clipboard's HTML of the results text (see ReportHtml): a table per
// block of tab-separated lines, with the cells at the screen's columns.
QString ResultsHtml(const QString& plainText);

}  // namespace dalvora
