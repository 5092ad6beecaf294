// Searching the text of the help pages.
#pragma once
#include <QList>
#include <QString>

namespace dalvora {

class HelpSearch {
 public:
  struct Hit {
    QString Page;   // resource path, ":/help/105.html"
    QString Title;  // the page's title
    int Count;      // how often the words occur
  };

  // Pages whose text holds every word of the query (separated by spaces),
  // most hits first. Half- and full-width forms count as the same letters
  // (ﾃﾞｰﾀ finds データ, Ｆ finds F), and case does not matter.
  static QList<Hit> Find(const QString& query);
  // The form in which texts are compared.
  static QString Folded(const QString& text);
};

}  // namespace dalvora
