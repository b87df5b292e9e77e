/*
 * Shows the start-up picture and, when asked, a progress line beneath it. The constructor builds
 * the labels and sets up the public timer without starting it; the logos are read when the window
 * shows. A click closes the window directly, while the timer runs TimerAction if one is set and
 * closes otherwise. Progress text and the Esc callback come from outside, so the splash itself
 * knows nothing of the work behind it.
 */
#include "shell/ui/SplashScreen.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace orvalis {

TForm_KzSplashScreen::TForm_KzSplashScreen(const QString& productName, const QString& version,
                                           const QString& logoFolder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), LogoFolder(logoFolder) {
  // Closing deletes the object, so it must live on the heap, and a pointer kept to it must notice
  // its end, as the QPointer in the main window does.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Splash Screen - This bar should not be visible"));
  setFixedSize(499 + 4, 301 + 4);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  BrandLogo = new QLabel(this);
  ProductLogo = new QLabel(this);
  auto* name = new QLabel(productName, this);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 2.5);
  big.setBold(true);
  name->setFont(big);
  auto* versionLabel = new QLabel(QStringLiteral("Version ") + version, this);
  Label_Progress = new QLabel(this);
  Label_Progress->setObjectName(QStringLiteral("Label_Progress"));
  Label_Progress->setWordWrap(true);
  Label_Progress->hide();
  // Without a focus policy the widget would not take key focus, and Esc would not reach
  // keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  for (QLabel* l : {BrandLogo, ProductLogo, name, versionLabel, Label_Progress}) {
    l->setAlignment(Qt::AlignCenter);
    layout->addWidget(l);
  }
  layout->setStretch(1, 1);

  CloseTimer.setSingleShot(true);
  CloseTimer.setInterval(kCloseAfterMs);
  connect(&CloseTimer, &QTimer::timeout, this, [this] {
    CloseTimer.stop();
    if (TimerAction)
      TimerAction();
    else
      close();
  });
  // Needs the fixed size set above. On a 1920 x 1080 screen at the origin the centres are (959,
  // 539) and (251, 152), which puts the window at (708, 387).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void TForm_KzSplashScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const auto load = [this](QLabel* label, const char* file) {
    const QString path = QDir(LogoFolder).filePath(QString::fromLatin1(file));
    if (QFileInfo::exists(path)) label->setPixmap(QPixmap(path));
  };
  load(BrandLogo, "BrandLogo.gif");
  load(ProductLogo, "ProductLogo.gif");
}

void TForm_KzSplashScreen::mousePressEvent(QMouseEvent* event) {
  // Logo or picture: either click closes the window at once.
  CloseTimer.stop();
  event->accept();
  close();
}

void TForm_KzSplashScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && EscapePressed) {
    EscapePressed();
    SetProgressLine(QStringLiteral("Stopping the Sizing..."));
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm_KzSplashScreen::SetProgressLine(const QString& text) {
  const QString line = text + QStringLiteral("\n(Esc stops the Sizing)");
  // A repeated report ends here, so it neither repaints the label nor pulls the window to the
  // front again. The comparison includes the Esc hint because the label holds it too.
  if (Label_Progress->text() == line) return;
  Label_Progress->setText(line);
  Label_Progress->show();
  if (!isActiveWindow()) activateWindow();
}

QString TForm_KzSplashScreen::ProgressLine() const { return Label_Progress->text(); }

void TForm_KzSplashScreen::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(Qt::gray, 2));
  // A two-pixel pen is centred on its path; pulling the rectangle in by one pixel keeps the whole
  // frame inside the widget.
  painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

}  // namespace orvalis
