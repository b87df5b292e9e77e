// Messages and Yes/No questions of the core as modal message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "engine/UserPrompts.h"

namespace orvalis {

class TMessageBoxPrompts final : public TUserPrompts {
 public:
  void SetParentWindow(QWidget* parent) { Parent = parent; }
  void ShowMessage(TMessageKind kind, std::string_view text) override;
  bool AskYesNo(std::string_view question) override;

 private:
  QPointer<QWidget> Parent;
};

}  // namespace orvalis
