// cmd::SavePdf: the results as a PDF file, the pages the printer would print.
#pragma once

namespace dalvora {

class PrintedView;

// Asks for a file name (the last one is offered again) and writes the pages
// at the kept printer's paper, orientation, margins and resolution. True when
// a file was written; an empty buffer or a file that cannot be written is told.
bool SaveResultsAsPdf(PrintedView& back);

}  // namespace dalvora
