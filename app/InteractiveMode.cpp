#include "app/InteractiveMode.h"

#include <QApplication>
#include <QDockWidget>
#include <QIcon>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/InteractiveSession.h"
#include "platform/ProgramVersion.h"
#include "shell/AppPaths.h"
#include "shell/LogToFile.h"
#include "shell/support/TestFault.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MessageBoxPrompts.h"
#include "shell/ui/dock/DockArea.h"
#include "shell/ui/input/InputEditorForm.h"
#include "shell/ui/input/InputEditors.h"

namespace orvalis {
namespace {

// Hidden options for documentation: "--screenshot=<file.png>" saves a picture of the window
// once it is shown and then quits; "--show-input=<node>" docks one more input editor.
QString HiddenOption(int argc, char** argv, std::string_view option) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.substr(0, option.size()) == option) return QString::fromLocal8Bit(arg.substr(option.size()).data());
  }
  return {};
}

// Arguments that neither Qt nor the program took: a mistyped option must not pass unnoticed.
void ReportIgnoredArguments(TLogToFile& log, int argc, char** argv) {
  const std::vector<std::string> remaining(argv + 1, argv + argc);
  for (const std::string& argument : ParseCommandLine(remaining).Ignored) {
    if (argument.starts_with("--screenshot=") || argument.starts_with("--show-input=") ||
        argument.starts_with("--screenshot-views="))
      continue;
    const std::string text = "Ignored argument: " + argument;
    std::fprintf(stderr, "Orvalis: %s\n", text.c_str());
    log.WriteForced(text, 0);
  }
}

// "--screenshot-views=Group/Entry,Entry,..." opens those output views, as clicks on their
// navigator nodes would, and shares the output area equally between them.
void OpenOutputViews(TForm_Main& window, const QStringList& views) {
  QTreeWidget& navigator = window.OutputNavigator();
  for (const QString& view : views) {
    const QStringList path = view.split(QLatin1Char('/'));
    for (QTreeWidgetItem* item : navigator.findItems(path.last(), Qt::MatchExactly | Qt::MatchRecursive)) {
      const bool parentMatches =
          path.size() == 1 ? !item->parent() : item->parent() && item->parent()->text(0) == path.first();
      if (parentMatches) emit navigator.itemClicked(item, 0);
    }
  }
  QList<QDockWidget*> shown;
  for (QDockWidget* dock : window.OutputArea().findChildren<QDockWidget*>())
    if (dock->isVisible()) shown << dock;
  window.OutputArea().resizeDocks(shown, QList<int>(shown.size(), window.width() / std::max<int>(1, shown.size())),
                                  Qt::Horizontal);
}

bool HasValue(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

int RunInteractive(int argc, char** argv, const TCommandLine& commandLine) {
  // Without any display Qt would abort; say what to do instead.
  if (!HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY") && !HasValue("QT_QPA_PLATFORM")) {
    std::fputs("Orvalis: no display found. Use /B for a Sizing without a window, or --help.\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);  // takes out the arguments Qt understands
  QApplication::setApplicationName(QStringLiteral("Orvalis"));
  QApplication::setApplicationVersion(QString::fromLatin1(GetProgramVersionString()));
  // The desktop file's name lets Wayland compositors show the program's icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.orvalis.Orvalis"));
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("org.orvalis.Orvalis"),
                       QIcon(QString::fromStdString(InstalledShareDirectory() + "/Icons/org.orvalis.Orvalis.svg"))));

  TMessageBoxPrompts prompts;
  TInteractiveSession session(TAppPaths::FromProcessEnvironment(), commandLine, prompts);
  if (!session.Start([&prompts](TForm_Main& window) { prompts.SetParentWindow(&window); })) return 2;
  ReportIgnoredArguments(session.Log(), argc, argv);
  QTimer::singleShot(0, &session.Window(), [] { TestFaultPoint("window-shown"); });

  if (const QString node = HiddenOption(argc, argv, "--show-input="); !node.isEmpty()) {
    TForm_Main& window = session.Window();
    TInputEditorForm* second = window.InputEditors().FormForNode(node);
    window.DockInputForm(second);
    // Half the input area each, so that both editors show whole.
    TDockArea& area = window.InputArea();
    if (second && area.DockList().Count() == 2)
      area.resizeDocks({area.DockList().At(0), second}, {area.width() / 2, area.width() / 2}, Qt::Horizontal);
  }
  if (const QString shot = HiddenOption(argc, argv, "--screenshot="); !shot.isEmpty()) {
    TForm_Main& window = session.Window();
    const QStringList views =
        HiddenOption(argc, argv, "--screenshot-views=").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QTimer::singleShot(500, &window, [&window, views] { OpenOutputViews(window, views); });
    QTimer::singleShot(1500, &window, [&window, shot] {
      const bool saved = window.grab().save(shot);
      QApplication::exit(saved ? 0 : 1);
    });
  }
  return QApplication::exec();
}

}  // namespace orvalis
