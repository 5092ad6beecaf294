// The results as HTML for the clipboard: tab-separated table lines become tables.
#pragma once
#include <QString>

namespace dalvora {

// Each run of lines holding tabs (with the dash rules between them) becomes
// one table; every other line is kept as a line of text.
QString ResultsHtml(const QString& plainText);

}  // namespace dalvora
