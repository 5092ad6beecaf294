// The one Qt application of a batch run, made only when a figure or a PDF is asked for.
#pragma once

namespace dalvora::batch {

// Makes the GUI application at the first call and keeps it for the run: on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise, with only
// Qt's critical messages on standard error, and numbers formatted in the C
// locale again after Qt took the user's.
void EnsureGuiApplication();

}  // namespace dalvora::batch
