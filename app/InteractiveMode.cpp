#include "app/InteractiveMode.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/InteractiveStart.h"
#include "engine/Clock.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "shell/DateTimeFormat.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/ui/DockArea.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MessageBoxPrompts.h"
#include "shell/ui/SplashScreen.h"

namespace orvalis {
namespace {

void Log(TLogToFile& log, std::string_view text, int spaceBefore = 0) {
  try {
    log.WriteToLog(text, spaceBefore);
  } catch (const ELogFileError&) {
    // The program runs without its log rather than not at all.
  }
}

// A hidden option for documentation: "--screenshot=<file.png>" saves a picture of the window
// once it is shown and then quits.
QString ScreenshotFile(int argc, char** argv) {
  const std::string_view option = "--screenshot=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.substr(0, option.size()) == option) return QString::fromLocal8Bit(arg.substr(option.size()).data());
  }
  return {};
}

// With it, "--screenshot-views=Group/Entry,Entry,..." opens those output views first, as clicks
// on their navigator nodes would.
QStringList ScreenshotViews(int argc, char** argv) {
  const std::string_view option = "--screenshot-views=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.substr(0, option.size()) == option)
      return QString::fromLocal8Bit(arg.substr(option.size()).data()).split(QLatin1Char(','), Qt::SkipEmptyParts);
  }
  return {};
}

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
  // Side by side in equal shares, so that no chart is squeezed by a wide list.
  QList<QDockWidget*> shown;
  for (QDockWidget* dock : window.OutputArea().findChildren<QDockWidget*>())
    if (dock->isVisible()) shown << dock;
  window.OutputArea().resizeDocks(shown, QList<int>(shown.size(), window.width() / std::max<int>(1, shown.size())),
                                  Qt::Horizontal);
}

}  // namespace

namespace {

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
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvalis"));
  QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT ".0"));

  // The long-lived objects, in dependency order: log, configuration, the engine's input and output.
  TMessageBoxPrompts prompts;
  const TAppPaths paths = TAppPaths::FromProcessEnvironment();
  TLogToFile log(paths.DataDirectory);
  TKzAppConfig config(paths, log, prompts);
  TInputObject input;
  input.SetPrompts(&prompts);
  TOutputObject output(input);

  const std::string dashes51(51, '-');
  Log(log, "Start of Orvalis!", 5);
  Log(log, dashes51);
  Log(log, "Date: " + FormatDateTime("c", TClock::Now()));
  Log(log, dashes51);

  QPointer<TForm_KzSplashScreen> splash;
  if (config.ShowSplashScreen) {
    splash = new TForm_KzSplashScreen(QString::fromStdString(config.Product.ProductName),
                                      QApplication::applicationVersion(),
                                      QString::fromStdString(config.Paths().ShareDirectory));
    splash->CloseTimer.start();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
  }
  const std::string dashes52(52, '-');
  Log(log, dashes52, 3);
  Log(log, "Start of New Log :  " + FormatDateTime("c", TClock::Now()));
  Log(log, dashes52);
  Log(log, "After Splash Screen");

  TForm_Main window(TMainServices{config, log, input, output, prompts});
  prompts.SetParentWindow(&window);
  window.SplashWindow = splash.data();

  PrepareInteractiveSession(window, commandLine, config, input, prompts);
  Log(log, "Before App Run");
  window.show();

  if (const QString shot = ScreenshotFile(argc, argv); !shot.isEmpty()) {
    const QStringList views = ScreenshotViews(argc, argv);
    QTimer::singleShot(500, &window, [&window, views] { OpenOutputViews(window, views); });
    QTimer::singleShot(1500, &window, [&window, shot] {
      const bool saved = window.grab().save(shot);
      QApplication::exit(saved ? 0 : 1);
    });
  }
  const int status = QApplication::exec();
  if (splash) splash->close();
  return status;
}

}  // namespace orvalis
