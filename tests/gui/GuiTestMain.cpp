// Runs the Qt test classes of the input editors in one process.
#include <QApplication>

int RunInputEditorsTest(int argc, char** argv);
int RunCategoryEditorTest(int argc, char** argv);
int RunInputEditorsEndToEndTest(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failures = 0;
  for (auto* run : {RunInputEditorsTest, RunCategoryEditorTest, RunInputEditorsEndToEndTest})
    failures += run(argc, argv);
  return failures == 0 ? 0 : 1;
}
