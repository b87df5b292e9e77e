/*
 * Each call builds a message box on the stack and runs it with exec(), so the caller waits until
 * the user has answered. The parent is held weakly: once that window is destroyed, the box opens
 * without one.
 */
#include "shell/ui/MessageBoxPrompts.h"

#include <QApplication>
#include <QMessageBox>

namespace orvalis {
namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void TMessageBoxPrompts::ShowMessage(TMessageKind kind, std::string_view text) {
  const QMessageBox::Icon icon = kind == TMessageKind::Information ? QMessageBox::Information
                                 : kind == TMessageKind::Warning   ? QMessageBox::Warning
                                                                   : QMessageBox::Critical;
  QMessageBox box(icon, QApplication::applicationName(), Text(text), QMessageBox::Ok, Parent);
  box.exec();
}

bool TMessageBoxPrompts::AskYesNo(std::string_view question) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), Text(question),
                  QMessageBox::Yes | QMessageBox::No, Parent);
  // Enter therefore answers No, and closing the box without choosing counts as No too.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace orvalis
