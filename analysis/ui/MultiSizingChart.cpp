/*
 * Starts the chart over several Sizings by turning the user's choices into the chart's own records
 * and running the select window modally. The window gets a callback that opens databases through a
 * data module living only for this call.
 */
#include "analysis/ui/MultiSizingChart.h"

#include <algorithm>

#include "analysis/ui/ChartMultiSelect.h"
#include "database/DataModuleMain.h"

namespace orvalis {

std::vector<TChartSizing> ChartSizingsOf(const std::vector<TChartChoice>& choices) {
  std::vector<TChartSizing> sizings;
  for (const TChartChoice& c : choices)
    sizings.push_back({c.Database.toStdString(), c.SizingKey, c.SizingDate, c.SizingDesc.toStdString()});
  return sizings;
}

void ShowMultiSizingChart(const TDatabaseDialogServices& databases, const TReportContext& reports,
                          const std::vector<TChartChoice>& choices, int current, QWidget* parent) {
  // The clamp below needs at least one entry, as its upper bound would otherwise be -1.
  if (choices.empty()) return;
  TDataModule_Main module(databases.Module.Aliases(), databases.Config, databases.Prompts);
  TMultiChartServices services{ChartSizingsOf(choices),
                               [&module](const std::string& name) -> TDbConnection* {
                                 // A database that is already open is reused; a failed opening is
                                 // answered with null.
                                 if (module.Connection() && module.OpenName() == name) return module.Connection();
                                 return module.OpenDatabase(name) ? module.Connection() : nullptr;
                               },
                               reports, databases.Prompts};
  // With three choices, a current of -1 selects the first and a current of 5 the last.
  const TChartChoice& entry = choices[static_cast<size_t>(std::clamp(current, 0, int(choices.size()) - 1))];
  TForm_ChartMultiSelect select(services, parent);
  select.LoadChartTree(entry.Database.toStdString(), entry.SizingKey);
  select.exec();
}

}  // namespace orvalis
