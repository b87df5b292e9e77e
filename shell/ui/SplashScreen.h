// The start-up window: version, product name and the logos, closed by its timer or a click.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace orvalis {

class TForm_KzSplashScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCloseAfterMs = 10000;

  // logoFolder: where "BrandLogo.gif" and "ProductLogo.gif" are looked for.
  TForm_KzSplashScreen(const QString& productName, const QString& version, const QString& logoFolder);

  // Run when the timer fires instead of closing (start-up closes through the configuration).
  std::function<void()> TimerAction;
  QTimer CloseTimer;
  // Esc while the splash is up (a Sizing started with the program runs behind it).
  std::function<void()> EscapePressed;

  // What a Sizing started with the program is doing; shown with the hint that Esc stops it.
  void SetProgressLine(const QString& text);
  QString ProgressLine() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString LogoFolder;
  QLabel* BrandLogo = nullptr;
  QLabel* ProductLogo = nullptr;
  QLabel* Label_Progress = nullptr;
};

}  // namespace orvalis
