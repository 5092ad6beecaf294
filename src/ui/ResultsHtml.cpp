#include "ui/ResultsHtml.h"

#include "io/ReportHtml.h"
#include "ui/UiText.h"

namespace dalvora {

// The text came from the CP932 buffer, so it goes back without loss, and the
// layout counts columns as the screen does.
QString ResultsHtml(const QString& plainText) { return FromUtf8(ReportHtml(ToCp932(plainText))); }

}  // namespace dalvora
