// A station posting the cash sale that waits in the sale posting tests' data directory:
//   sale_posting_station DIR SUBTOTAL DESCUENTO NETO
// The sale is numbered by the company's counter and dated by its working date, as the cash register
// starts it. Writes "posting" on a line of its own just before the posting starts and "posted US"
// (the posting's microseconds) after it; exits with the posting's outcome (SalePosting), 100 for a
// bad command line or a file that does not open.

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "pos/sale/sale_posting.h"
#include "store/store.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

using namespace orv;
using data::COM;
using data::VTA;

namespace {

constexpr int BadCommand = 100;
constexpr int PostingTime = 3600001;

bool openFiles(const QString& directory) {
    const QString database = store::databasePath(directory);
    for (const store::FileDecl* file : {&data::companiaFile, &data::cuadreveFile, &data::detvenFile,
                                        &data::inventarFile, &data::transaFile, &data::ventaFile}) {
        store::setFileName(*file, store::recordFileName(database, QString::fromLatin1(file->label)));
        if (store::open(*file) != store::ErrorCode::None)
            return false;
    }
    return true;
}

Decimal amount(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 || !openFiles(QString::fromLocal8Bit(argv[1])))
        return BadCommand;
    store::setToStart(data::companiaFile);
    if (store::next(data::companiaFile) != store::ErrorCode::None)
        return BadCommand;
    store::clear(data::ventaFile);
    VTA.FECHA = COM.FECHA;
    VTA.OPERACION = COM.OPERACION;
    VTA.CONSECUTIVO = COM.OPERACION;
    VTA.VENDENUM = 1;
    VTA.CLIENTE = QStringLiteral("Contado");
    VTA.SUBTOTAL = amount(argv[2]);
    VTA.DESCUENTO = amount(argv[3]);
    VTA.NETO = amount(argv[4]);
    std::puts("posting");
    std::fflush(stdout);
    QElapsedTimer posting;
    posting.start();
    const pos::SalePosting outcome = pos::postSale(PostingTime).outcome;
    std::printf("posted %lld\n", static_cast<long long>(posting.nsecsElapsed() / 1000));
    return static_cast<int>(outcome);
}
