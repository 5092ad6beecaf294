/*
 * Finds the help pages that contain every word of a query and ranks them by the number of hits.
 * Pages and query go through the same Folded, so plain text comparison is enough, and the folded
 * pages are kept after the first search.
 */
#include "ui/HelpSearch.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <algorithm>

namespace dalvora {
namespace {

struct Page {
  QString Path;
  QString Title;
  QString Text;  // folded
};

// The pages are built into the program, so they are read once.
const QList<Page>& Pages() {
  static const QList<Page> pages = [] {
    QList<Page> list;
    const QDir dir(QStringLiteral(":/help"));
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      QTextDocument doc;
      doc.setHtml(QString::fromUtf8(file.readAll()));
      list.push_back({dir.filePath(name), doc.metaInformation(QTextDocument::DocumentTitle),
                      HelpSearch::Folded(doc.toPlainText())});
    }
    return list;
  }();
  return pages;
}

}  // namespace

QString HelpSearch::Folded(const QString& text) {
  return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QList<HelpSearch::Hit> HelpSearch::Find(const QString& query) {
  // Folding comes before splitting because it turns the full-width space of Japanese input into an
  // ordinary one, which then separates words too.
  const QStringList words = Folded(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QList<Hit> hits;
  if (words.isEmpty()) return hits;
  for (const Page& page : Pages()) {
    int count = 0;
    for (const QString& word : words) {
      const int n = int(page.Text.count(word));
      if (n == 0) {
        // One missing word rules the page out, whatever the earlier words added.
        count = 0;
        break;
      }
      count += n;
    }
    if (count > 0) hits.push_back({page.Path, page.Title, count});
  }
  // Pages with equal counts stay in file name order.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Count > b.Count; });
  return hits;
}

}  // namespace dalvora
