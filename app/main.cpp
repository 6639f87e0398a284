// quelta: the point-of-sale and inventory program. `--import FILE` and `--export FOLDER` run a
// catalogue import or export alone, without a display; any other command line is not read.

#include "app/catalogue_command.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (orv::app::isCatalogueCommand(argc, argv)) {
        QCoreApplication command(argc, argv);
        return orv::app::runCatalogueCommand(QCoreApplication::arguments());
    }
    QApplication application(argc, argv);
    return orv::app::runProgram(application);
}
