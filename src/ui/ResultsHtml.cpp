#include "ui/ResultsHtml.h"

#include <QStringList>

namespace dalvora {

namespace {

bool IsRule(const QString& line) {
  const QString t = line.trimmed();
  if (t.size() < 3) return false;
  for (const QChar c : t)
    if (c != QLatin1Char('-') && c != QLatin1Char('=')) return false;
  return true;
}

bool IsTableLine(const QString& line) { return line.contains(QLatin1Char('\t')); }

}  // namespace

QString ResultsHtml(const QString& plainText) {
  QString text = plainText;
  text.remove(QLatin1Char('\r'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family:'ＭＳ明朝',serif\">\n");
  int i = 0;
  const int n = static_cast<int>(lines.size());
  while (i < n) {
    // A table runs over table lines and the rules among them, but never
    // starts or ends with a rule.
    if (IsTableLine(lines[i])) {
      int end = i;
      for (int j = i; j < n && (IsTableLine(lines[j]) || IsRule(lines[j])); ++j)
        if (IsTableLine(lines[j])) end = j;
      html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
      for (int j = i; j <= end; ++j) {
        if (!IsTableLine(lines[j])) continue;
        html += QStringLiteral("<tr>");
        for (const QString& field : lines[j].split(QLatin1Char('\t')))
          html += QStringLiteral("<td>") + field.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
      }
      html += QStringLiteral("</table>\n");
      i = end + 1;
      while (i < n && IsRule(lines[i])) ++i;  // the table's own border closes it
      continue;
    }
    if (IsRule(lines[i]) && i + 1 < n && IsTableLine(lines[i + 1])) {
      ++i;
      continue;
    }
    html += lines[i].toHtmlEscaped() + QStringLiteral("<br>\n");
    ++i;
  }
  html += QStringLiteral("</body></html>\n");
  return html;
}

}  // namespace dalvora
