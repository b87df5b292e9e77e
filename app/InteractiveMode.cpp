#include "app/InteractiveMode.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/InteractiveSession.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MessageBoxPrompts.h"

namespace orvalis {
namespace {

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

  TMessageBoxPrompts prompts;
  TInteractiveSession session(TAppPaths::FromProcessEnvironment(), commandLine, prompts);
  if (!session.Start([&prompts](TForm_Main& window) { prompts.SetParentWindow(&window); })) return 2;

  if (const QString shot = ScreenshotFile(argc, argv); !shot.isEmpty()) {
    TForm_Main& window = session.Window();
    QTimer::singleShot(1500, &window, [&window, shot] {
      const bool saved = window.grab().save(shot);
      QApplication::exit(saved ? 0 : 1);
    });
  }
  return QApplication::exec();
}

}  // namespace orvalis
