#include "io/ReportHtml.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "model/Cp932.h"
#include "model/ReportLayout.h"

namespace dalvora {
namespace {

std::string Escaped(std::string_view cp932) {
  std::string out;
  for (char c : Cp932ToUtf8(cp932)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Runs of spaces stay as the report has them: the widths of "%6.3f" are
// part of it, and a word processor would fold them into one.
std::string CellText(std::string_view cp932) {
  std::string out;
  bool afterSpace = true;
  for (char c : Escaped(cp932)) {
    if (c == ' ') out += afterSpace ? "&nbsp;" : " ";
    else out += c;
    afterSpace = c == ' ';
  }
  return out;
}

const char* const kRule = "1px solid #000";

void WriteTable(std::string& html, const std::vector<ReportLine>& lines, size_t from, size_t to) {
  // The table's columns: every screen column where some line starts a text.
  std::set<int> starts;
  for (size_t i = from; i < to; ++i)
    if (!lines[i].IsRule())
      for (const ReportCell& cell : lines[i].Cells)
        if (!Trimmed(cell.Text).empty()) starts.insert(cell.Column);
  const std::vector<int> columns(starts.begin(), starts.end());

  html += "<table style=\"border-collapse:collapse\" cellspacing=\"0\" cellpadding=\"3\">\n";
  bool ruleAbove = false;
  for (size_t i = from; i < to; ++i) {
    if (lines[i].IsRule()) {
      ruleAbove = true;
      continue;
    }
    bool ruleBelow = false;
    for (size_t j = i + 1; j < to && lines[j].IsRule(); ++j) ruleBelow = true;
    const bool lastRow = [&] {
      for (size_t j = i + 1; j < to; ++j)
        if (!lines[j].IsRule()) return false;
      return true;
    }();
    std::vector<std::string> texts(columns.size());
    for (const ReportCell& cell : lines[i].Cells) {
      if (Trimmed(cell.Text).empty()) continue;
      const size_t k = static_cast<size_t>(
          std::lower_bound(columns.begin(), columns.end(), cell.Column) - columns.begin());
      texts[k] += cell.Text;
    }
    html += "<tr>";
    for (const std::string& text : texts) {
      std::string style = IsNumericCell(text) ? "text-align:right" : "text-align:left";
      style += ";white-space:nowrap;padding-right:12px";
      if (ruleAbove) style += std::string(";border-top:") + kRule;
      if (ruleBelow && lastRow) style += std::string(";border-bottom:") + kRule;
      html += "<td style=\"" + style + "\">" + CellText(text) + "</td>";
    }
    html += "</tr>\n";
    ruleAbove = false;
  }
  html += "</table>\n";
}

// The titles of the sections that end a report: their lines, each a name
// and a value or two, are one table however their tabs fall, up to the
// empty line that ends the section; the line to paste stays a line of text.
bool IsSectionTitle(const ReportLine& line) {
  const std::string text = line.Expanded();
  return text == Sj("[効果量と95%信頼区間]") || text == Sj("[前提条件の検定]");
}

bool EndsSectionTable(const ReportLine& line) {
  const std::string text = line.Expanded();
  return Trimmed(text).empty() || text.rfind(Sj("記載例："), 0) == 0;
}

}  // namespace

bool IsNumericCell(std::string_view text) {
  std::string_view s = Trimmed(text);
  while (!s.empty() && s.back() == '*') s.remove_suffix(1);
  // A short ASCII name before "=" or "<": "SA=", "p<", "t=".
  size_t op = s.find_first_of("=<");
  if (op != std::string_view::npos && op <= 4) {
    for (size_t i = 0; i < op; ++i)
      if (!std::isalpha(static_cast<unsigned char>(s[i]))) return false;
    s = Trimmed(s.substr(op + 1));
  }
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

std::string ReportHtml(std::string_view cp932) {
  const std::vector<ReportLine> lines = LayOutReport(cp932);
  std::string html =
      "<html><head><meta charset=\"utf-8\"></head>"
      "<body style=\"font-family:'ＭＳ明朝',serif\">\n";
  const size_t n = lines.size();
  size_t i = 0;
  while (i < n) {
    if (IsSectionTitle(lines[i])) {
      html += CellText(lines[i].Expanded()) + "<br>\n";
      size_t end = ++i;
      while (end < n && !EndsSectionTable(lines[end])) ++end;
      if (end > i) WriteTable(html, lines, i, end);
      i = end;
      continue;
    }
    size_t end = i;
    bool tabbed = false;
    for (; end < n && (lines[end].Tabbed() || lines[end].IsRule()); ++end)
      if (lines[end].Tabbed()) tabbed = true;
    if (tabbed) {
      WriteTable(html, lines, i, end);
      i = end;
      continue;
    }
    if (end == i) end = i + 1;
    for (; i < end; ++i) html += CellText(lines[i].Expanded()) + "<br>\n";
  }
  html += "</body></html>\n";
  return html;
}

}  // namespace dalvora
