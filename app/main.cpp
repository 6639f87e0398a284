// quelta: the point-of-sale and inventory program. It reads no command line.

#include "app/program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return orv::app::runProgram(application);
}
