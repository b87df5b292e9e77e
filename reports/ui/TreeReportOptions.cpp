/*
 * Builds the tree report from the options its base form's controls hold, read into a copy before
 * Guarded runs the builder, which also gets the form's Context.
 */
#include "reports/ui/TreeReportOptions.h"

namespace orvalis {

TForm_RO_TreeReport::TForm_RO_TreeReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts,
                                         QWidget* parent)
    : TForm_TreeSelectionOptions(TReportKind::Tree, std::move(context), std::move(selection), prompts, parent) {}

std::optional<TReportDocument> TForm_RO_TreeReport::PrepareReport() {
  const TTreeReportOptions options = TreeOptions();
  return Guarded([&] { return BuildTreeReport(Context, options); });
}

}  // namespace orvalis
