/*
 * Shows HTML pages from the help folder beside a contents tree and a word search. LoadContents
 * reads contents.txt once, at construction, and keeps the plain text of each page in Entries,
 * which the search then uses without opening files again. Contents clicks, search results, links
 * between pages and ShowTopic all end in ShowFile, the one place that loads a page and records it
 * in Shown. Two free functions map a widget to a page and a topic name to a page, so a caller can
 * go from the focused widget to ShowTopic.
 */
#include "shell/ui/help/HelpWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvalis {
namespace {

// Window classes (or the start of their names) and their pages, most particular first.
const std::pair<const char*, const char*> kWindowPages[] = {
    {"TForm_ApplicationPreferences", "preferences.html"},
    {"TForm_NetworkConnection", "network.html"},
    {"TForm_AboutBox", "about.html"},
    {"TForm_Help", "help.html"},
    {"TForm_Tips", "tips.html"},
    {"TForm_KzSplashScreen", "welcome.html"},
    {"TForm_Input_Basic", "input-basic.html"},
    {"TForm_Input_Selection", "input-selection.html"},
    {"TForm_Input_TreeOptions", "input-tree-options.html"},
    {"TForm_Input_GraphOptions", "input-graph-options.html"},
    {"TForm_Input_AnalysisOptions", "input-analysis-options.html"},
    {"TForm_Category", "categories.html"},
    {"TForm_OutputTreeView", "tree-view.html"},
    {"TForm_OutputGraphView", "graph-view.html"},
    {"TForm_OutputDrivesView", "drives-view.html"},
    {"TForm_OutputClusterView", "cluster-view.html"},
    {"TForm_BaseOutputAnalysis", "analysis-views.html"},
    {"TForm_OutputAnalysis", "analysis-views.html"},
    {"TForm_ReportDesigner", "report-designer.html"},
    {"TForm_RO_", "reports.html"},
    {"TForm_BaseReportOptions", "reports.html"},
    {"TForm_LoadFromDB", "database.html"},
    {"TForm_SaveToDB", "database.html"},
    {"TForm_SelectDBForCharting", "database.html"},
    {"TForm_ChooseSizing", "database.html"},
    {"TForm_DatabaseNamePrompt", "database.html"},
    {"TForm_SizingDifference", "comparison.html"},
    {"TForm_DiffComparison", "comparison.html"},
    {"TForm_ChartMulti", "multi-chart.html"},
    {"TForm_Main", "main-window.html"},
};

// Topics that are not file names themselves. A page name such as "network.html" needs no row here,
// as HelpPageOfTopic passes it through.
const std::pair<const char*, const char*> kTopics[] = {
    {"Welcometopic", "welcome.html"},
    {"Contact", "contact.html"},
    {"510", "preferences.html"},
    {"Overview", "overview.html"},
};

}  // namespace

// Walks outwards from the widget to its parents and, at each one, up its class hierarchy, so a
// window with no row of its own takes the page of its base class before that of its parent window.
// Rows match by the start of the name: any class beginning with "TForm_RO_" gets reports.html. A
// null widget gets the welcome page.
QString HelpTopicOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass()) {
      // className() includes the namespace; only the part after the last "::" is compared, so
      // "orvalis::TForm_Input_Basic" is looked up as "TForm_Input_Basic".
      const QString name = QString::fromLatin1(meta->className()).section(QStringLiteral("::"), -1);
      for (const auto& [prefix, page] : kWindowPages)
        if (name.startsWith(QLatin1String(prefix))) return QLatin1String(page);
    }
  }
  return QStringLiteral("welcome.html");
}

QString HelpPageOfTopic(const QString& topic) {
  for (const auto& [name, page] : kTopics)
    if (topic == QLatin1String(name)) return QLatin1String(page);
  // Only the ending is checked here; whether the file exists is for ShowTopic to find out.
  if (topic.endsWith(QLatin1String(".html"))) return topic;
  return {};
}

TForm_Help::TForm_Help(const QString& helpFolder, const QStringList& pictureFolders, QWidget* parent)
    : QWidget(parent, Qt::Window), Folder(helpFolder) {
  setObjectName(QStringLiteral("Form_Help"));
  setWindowTitle(QStringLiteral("Orvalis Help"));
  resize(980, 680);

  Page = new QTextBrowser;
  Page->setObjectName(QStringLiteral("HelpPage"));
  // Pages are set as text, so that their pictures are looked for in every picture folder.
  Page->setSearchPaths(QStringList{helpFolder} + pictureFolders);
  // The browser must not follow links itself: the handler below sends relative page links through
  // ShowFile, so that Shown and the contents selection stay right, and hands absolute links to the
  // desktop.
  Page->setOpenLinks(false);
  connect(Page, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    if (link.isRelative() && link.path().endsWith(QLatin1String(".html")))
      ShowFile(link.path());
    else if (!link.isRelative())
      QDesktopServices::openUrl(link);
  });

  ContentsTree = new QTreeWidget;
  ContentsTree->setObjectName(QStringLiteral("HelpContents"));
  ContentsTree->setHeaderHidden(true);
  ContentsTree->setRootIsDecorated(false);
  // Activation covers the keyboard and itemClicked the single click. Where one click does both,
  // the same page is simply loaded twice.
  connect(ContentsTree, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { ShowFile(item->data(0, Qt::UserRole).toString()); });
  connect(ContentsTree, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ShowFile(item->data(0, Qt::UserRole).toString()); });

  auto* searchPage = new QWidget;
  auto* searchLayout = new QVBoxLayout(searchPage);
  Query = new QLineEdit;
  Query->setObjectName(QStringLiteral("HelpSearch"));
  Query->setPlaceholderText(QStringLiteral("Words to find"));
  Results = new QListWidget;
  Results->setObjectName(QStringLiteral("HelpSearchResults"));
  searchLayout->addWidget(Query);
  searchLayout->addWidget(Results);
  connect(Query, &QLineEdit::textChanged, this, [this] { RunSearch(); });
  connect(Results, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ShowFile(item->data(Qt::UserRole).toString());
    // Moves to the first query word on the page just loaded. Only that word is looked for, though
    // the page was listed because it holds them all.
    Page->find(Query->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0));
  });

  auto* side = new QTabWidget;
  side->addTab(ContentsTree, QStringLiteral("Contents"));
  side->addTab(searchPage, QStringLiteral("Search"));
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(side);
  split->addWidget(Page);
  split->setStretchFactor(1, 1);
  split->setSizes({260, 720});
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(split);
  // Must come last: it writes to Page and ContentsTree, which have to exist by now.
  LoadContents();
}

// contents.txt: one "file|title" line per page, in reading order.
void TForm_Help::LoadContents() {
  QFile list(QDir(Folder).filePath(QStringLiteral("contents.txt")));
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // The folder is escaped because the message is set as HTML. Entries stays empty, so every
    // search then finds nothing.
    Page->setHtml(QStringLiteral("<p>The manual was not found in %1.</p>").arg(Folder.toHtmlEscaped()));
    return;
  }
  for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QString file = line.section(QLatin1Char('|'), 0, 0).trimmed();
    // Everything after the first "|" is the title, so "a.html|Disks | Shares" gives the title
    // "Disks | Shares".
    const QString title = line.section(QLatin1Char('|'), 1).trimmed();
    QFile page(QDir(Folder).filePath(file));
    // The document turns the HTML into plain text, so a search does not match tag names or
    // attributes. A page that cannot be opened is still listed, but with empty text that no query
    // matches.
    QTextDocument text;
    if (page.open(QIODevice::ReadOnly)) text.setHtml(QString::fromUtf8(page.readAll()));
    Entries.push_back({file, title, text.toPlainText()});
    auto* item = new QTreeWidgetItem(ContentsTree, {title});
    item->setData(0, Qt::UserRole, file);
  }
}

void TForm_Help::ShowFile(const QString& file) {
  QFile page(QDir(Folder).filePath(file));
  // An unreadable page leaves the current one, and Shown, as they were.
  if (!page.open(QIODevice::ReadOnly)) return;
  Page->setHtml(QString::fromUtf8(page.readAll()));
  Shown = file;
  for (int i = 0; i < ContentsTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ContentsTree->topLevelItem(i);
    // Selecting by program emits neither itemClicked nor itemActivated, so this does not call
    // ShowFile again.
    if (item->data(0, Qt::UserRole).toString() == file) ContentsTree->setCurrentItem(item);
  }
}

bool TForm_Help::ShowTopic(const QString& topic) {
  const QString file = HelpPageOfTopic(topic);
  // A topic can map to a page that the folder lacks; that counts as unknown too and shows the
  // welcome page.
  const bool known = !file.isEmpty() && QFile::exists(QDir(Folder).filePath(file));
  ShowFile(known ? file : QStringLiteral("welcome.html"));
  return known;
}

QString TForm_Help::CurrentPage() const { return Shown; }

QStringList TForm_Help::Search(const QString& query) const {
  const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList titles;
  // Without this, a query of no words would leave the test below true for every page.
  if (words.isEmpty()) return titles;
  for (const TPageEntry& entry : Entries) {
    bool all = true;
    // Words match anywhere in the text and in any order, ignoring case: "net dis" finds a page
    // with "Disk" and "Network".
    for (const QString& word : words) all = all && entry.Text.contains(word, Qt::CaseInsensitive);
    if (all) titles << entry.Title;
  }
  return titles;
}

void TForm_Help::RunSearch() {
  Results->clear();
  // Search gives only titles, so the entries are walked again to attach to each result the file
  // that a click opens.
  const QStringList found = Search(Query->text());
  for (const TPageEntry& entry : Entries) {
    if (!found.contains(entry.Title)) continue;
    auto* item = new QListWidgetItem(entry.Title, Results);
    item->setData(Qt::UserRole, entry.File);
  }
}

}  // namespace orvalis
