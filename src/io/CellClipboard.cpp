#include "io/CellClipboard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "io/CellFields.h"
#include "model/Cp932.h"
#include "model/Host.h"
#include "model/Numbers.h"
#include "model/Workbook.h"

namespace dalvora {

std::string CopySelectionText(const Workbook& wb) {
  std::string out;
  for (int r = wb.CurrentRow; r <= wb.SelEndRow; ++r)
    for (int c = wb.CurrentCol; c <= wb.SelEndCol; ++c) {
      out += wb.Columns[c].CellText(r);
      out += c == wb.SelEndCol ? "\r\n" : "\t";
    }
  return out;
}

std::string CutSelection(Workbook& wb, Host& host) {
  std::string text = CopySelectionText(wb);
  EditScope edit(wb, EditKind::Cut);
  // Only the texts are emptied; the numbers of empty cells are never read.
  for (int c = wb.CurrentCol; c <= wb.SelEndCol; ++c)
    for (int r = wb.CurrentRow; r <= wb.SelEndRow; ++r) wb.Columns[c].ClearCell(r);
  wb.Modified = true;
  host.Repaint(Pane::Sheet);
  return text;
}

namespace {

// A field as the message quotes it: UTF-8, control characters as "?", and
// no more than a cell's worth of characters, so that a pasted page of text
// does not become the message.
std::string QuotedField(std::string_view field, bool utf8) {
  constexpr size_t kShown = 20;
  while (!field.empty() && field.back() == '\r') field.remove_suffix(1);  // the line's end
  std::string text = utf8 ? std::string(field.substr(0, kShown * 4)) : Cp932ToUtf8(field.substr(0, kShown * 2));
  std::string out;
  size_t chars = 0, i = 0;
  while (i < text.size() && chars < kShown) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string_view piece = std::string_view(text).substr(i, n);
    if (c < 0x20 || c == 0x7F || (n > 1 && !IsValidUtf8(piece)))
      out += '?', n = 1;
    else
      out.append(piece);
    i += n;
    ++chars;
  }
  if (i < text.size() || (utf8 ? field.size() > kShown * 4 : field.size() > kShown * 2)) out += "…";
  return out;
}

// `text` is CP932, or UTF-8 when utf8 is set.
bool Paste(Workbook& wb, Host& host, std::string_view text, bool utf8) {
  EditScope edit(wb, EditKind::Paste);
  // The clipboard's text ends at its first NUL.
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  std::string lines;
  text = LoneCrAsLineFeeds(text, lines);
  if (text.empty()) {
    host.Repaint(Pane::Sheet);
    return false;
  }

  // 64-bit counts: a text of many megabytes may hold more tabs than an int.
  const int64_t tabs = std::count(text.begin(), text.end(), '\t');
  const int64_t feeds = std::count(text.begin(), text.end(), '\n');
  const int64_t rows = feeds + (text.back() != '\n' ? 1 : 0);
  const int64_t cols = tabs / rows + 1;
  const int c1 = wb.CurrentCol, r1 = wb.CurrentRow;
  if (c1 + cols - 1 > Workbook::kLastCol || r1 + rows - 1 > Workbook::kLastRow) {
    host.Tell("貼り付ける領域がシートに入りません。");
    host.Repaint(Pane::Sheet);
    return false;
  }
  const int c2 = c1 + static_cast<int>(cols) - 1, r2 = r1 + static_cast<int>(rows) - 1;

  const int savedCol = wb.SelEndCol, savedRow = wb.SelEndRow;
  wb.SelEndCol = c2;
  wb.SelEndRow = r2;
  if (wb.SelectionHasText() &&
      host.Ask("貼り付ける領域にデータがあります。上書きしてよろしいですか。", "",
               Buttons::OkCancel) != Answer::Ok) {
    wb.SelEndCol = savedCol;
    wb.SelEndRow = savedRow;
    host.Repaint(Pane::Sheet);
    return false;
  }

  for (int c = c1; c <= c2; ++c)
    for (int r = r1; r <= r2; ++r) wb.Columns[c].ClearCell(r);
  wb.Modified = true;

  // Fields are taken in sequence, so rows with more or fewer fields than the
  // block is wide shift the ones after them; the block keeps its shape.
  size_t pos = 0;
  FieldTally tally;
  const int64_t fields = rows * cols;
  for (int64_t j = 0; j < fields; ++j) {
    std::string_view field;
    if (pos < text.size()) {
      size_t end = pos;
      while (end < text.size() && text[end] != '\t' && text[end] != '\n') ++end;
      field = text.substr(pos, end - pos);
      pos = end + 1;
    }
    const int col = c1 + static_cast<int>(j % cols);
    const int row = r1 + static_cast<int>(j / cols);
    const bool dataCell = col >= 1 && row >= 1;
    FieldCut cut = FieldCut::None;
    if (utf8 && !dataCell) {
      int unmappable = 0;
      wb.Columns[col].SetText(row, Utf8FieldToCell(field, unmappable, nullptr, &cut).c_str());
    } else {
      const FieldStore store = StoreField(wb.Columns[col], row, dataCell, field, utf8, &cut);
      if (store == FieldStore::NotNumber && tally.NotNumber.Count == 0)
        tally.FirstNotNumber = QuotedField(field, utf8);
      tally.Note(store, FieldCut::None, col, row);
    }
    tally.NoteCut(cut, col, row);
  }
  host.Repaint(Pane::Sheet);
  std::string message;
  if (tally.NotNumber.Count > 0)
    message += Format("数値として読めないため貼り付けなかった値が%d個あります（最初はC%dR%d「%s」）。\n",
                      tally.NotNumber.Count, tally.NotNumber.Col, tally.NotNumber.Row,
                      tally.FirstNotNumber.c_str());
  if (tally.TooLong.Count > 0)
    message += Format("19バイトに収まらないため貼り付けなかった数値が%d個あります（最初はC%dR%d）。\n",
                      tally.TooLong.Count, tally.TooLong.Col, tally.TooLong.Row);
  message += CutLines(tally);
  if (!message.empty()) {
    message.pop_back();
    host.Tell(message);
  }
  return true;
}

}  // namespace

bool PasteText(Workbook& wb, Host& host, std::string_view cp932) { return Paste(wb, host, cp932, false); }

bool PasteUtf8Text(Workbook& wb, Host& host, std::string_view utf8) { return Paste(wb, host, utf8, true); }

}  // namespace dalvora
