// Another station accepting a day's cash count on the closing tests' data directory:
//   count_station DIR DATE SALES CASH
// DATE is a day number, SALES the sales figure the station shows, CASH the cash it counted.
// Exits with the acceptance's result (CountResult), 100 for a bad command line or a file that
// does not open.

#include "data/cierres.h"
#include "data/cuadreve.h"
#include "pos/closing/cash_count.h"
#include "store/store.h"

#include <QString>

using namespace orv;

int main(int argc, char** argv) {
    constexpr int BadCommand = 100;
    if (argc != 5)
        return BadCommand;
    const QString database = store::databasePath(QString::fromLocal8Bit(argv[1]));
    for (const store::FileDecl* file : {&data::cuadreveFile, &data::cierresFile}) {
        store::setFileName(*file, store::recordFileName(database, QString::fromLatin1(file->label)));
        if (store::open(*file) != store::ErrorCode::None)
            return BadCommand;
    }
    const pos::DayCount count{.date = QString::fromLatin1(argv[2]).toInt(),
                              .venta = Decimal::fromString(QString::fromLatin1(argv[3])),
                              .cierre = Decimal::fromString(QString::fromLatin1(argv[4])),
                              .observaciones = QStringLiteral("Estación ") + QString::fromLatin1(argv[4])};
    return static_cast<int>(pos::acceptCount(count));
}
