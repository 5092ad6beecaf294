// Assistive technology's view of the program: the interfaces of the painted
// views, and the events that keep a screen reader on the current cell.
#pragma once

class QMainWindow;

namespace dalvora {

class BackWindow;

// Installs the interfaces once, and for this frame tells the view that comes
// into sight and keeps the status strip's text as the frame's description.
void InstallAccessibility(QMainWindow& frame, BackWindow& back);

}  // namespace dalvora
