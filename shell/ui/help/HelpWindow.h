// The program's manual: HTML pages of our own from the share folder, shown with their contents
// and a search over every page. One window for the whole program; F1 opens it at the page of
// the window that has the focus.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QTreeWidget;

namespace orvalis {

class TForm_Help final : public QWidget {
  Q_OBJECT

 public:
  // helpFolder: share/help; pictureFolders: where the pages' pictures are found.
  TForm_Help(const QString& helpFolder, const QStringList& pictureFolders, QWidget* parent = nullptr);

  // Shows a page by topic ("Welcometopic", "Contact", a help context number or a page name);
  // false when there is no such topic (the contents page is shown instead).
  bool ShowTopic(const QString& topic);
  QString CurrentPage() const;
  // The pages whose text holds every word of the query, by title.
  QStringList Search(const QString& query) const;

  QTextBrowser* Browser() const { return Page; }
  QLineEdit* SearchEdit() const { return Query; }
  QListWidget* SearchResults() const { return Results; }
  QTreeWidget* Contents() const { return ContentsTree; }

 private:
  struct TPageEntry {
    QString File;
    QString Title;
    QString Text;  // plain text, for the search
  };
  void LoadContents();
  void ShowFile(const QString& file);
  void RunSearch();

  QString Folder;
  QString Shown;
  QList<TPageEntry> Entries;
  QTextBrowser* Page = nullptr;
  QTreeWidget* ContentsTree = nullptr;
  QLineEdit* Query = nullptr;
  QListWidget* Results = nullptr;
};

// The page of a window: the first window class up the widget's parents that has one.
QString HelpTopicOf(const QWidget* widget);
// A topic name or help context number to its page file; empty when unknown.
QString HelpPageOfTopic(const QString& topic);

}  // namespace orvalis
