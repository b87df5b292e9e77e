// "Select Sizings for Charting": Sizings of any databases gathered into one list, oldest
// first, for the chart over several Sizings.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "database/StoredSizing.h"
#include "database/ui/DatabaseDialogServices.h"

class QTableWidget;
class QPushButton;

namespace orvalis {

class TDatabasePicker;

struct TChartChoice {
  QString Database;
  int32_t SizingKey = 0;
  TDateTime SizingDate = 0;
  QString SizingDesc;
};

class TForm_SelectDBForCharting final : public QDialog {
  Q_OBJECT

 public:
  TForm_SelectDBForCharting(TDatabaseDialogServices services, QWidget* parent = nullptr);

  void Prepare();
  void AddOne();
  void AddAll();
  void RemoveOne();
  void RemoveAll();
  void Continue();

  const std::vector<TChartChoice>& ToBeCharted() const { return Choices; }
  // The chosen row the list stands on (the first when none is), whose Sizing the chart offers.
  int CurrentChoice() const;
  // Shows the chart of the chosen Sizings; set by the chart window's owner.
  std::function<void(const std::vector<TChartChoice>&)> ShowChart;

  TDatabasePicker* Picker = nullptr;
  QTableWidget* Grid_Selected = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Add(const TSizingSummary& sizing, bool quiet);
  void ShowChoices();

  TDatabaseDialogServices S;
  std::vector<TChartChoice> Choices;  // the in-memory ClientDataSet_ToBeCharted
  bool Prepared = false;
};

}  // namespace orvalis
