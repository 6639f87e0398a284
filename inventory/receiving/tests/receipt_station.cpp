// Another station posting a supplier invoice on the receipt posting tests' data directory:
//   receipt_station DIR NUMBER
// Exits with the posting's result (ReceiptResult), 100 for a bad command line or a file that does
// not open.

#include "data/compras.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/fallasdi.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "inventory/receiving/receipt_posting.h"
#include "store/store.h"

#include <QString>

using namespace orv;

int main(int argc, char** argv) {
    constexpr int BadCommand = 100;
    if (argc != 3)
        return BadCommand;
    const QString database = store::databasePath(QString::fromLocal8Bit(argv[1]));
    for (const store::FileDecl* file : {&data::facturasFile, &data::facitemsFile, &data::inventarFile,
                                        &data::comprasFile, &data::transaFile, &data::fallasdiFile}) {
        store::setFileName(*file, store::recordFileName(database, QString::fromLatin1(file->label)));
        if (store::open(*file) != store::ErrorCode::None)
            return BadCommand;
    }
    store::clear(data::facturasFile);
    data::FAC.NUMERO = QString::fromLocal8Bit(argv[2]);
    const inventory::Receipt receipt{.header = data::FAC, .receiver = QStringLiteral("ESTACION")};
    return static_cast<int>(inventory::postReceipt(receipt).result);
}
