// Another till selling on the cash-sale tests' data directory (till.h):
//   sale_station DIR sell STATION COUNT
//                                     sells COUNT sales of 1 to 5 random lines over the products on
//                                     file, drawn in a sequence of the station's own (STATION, a
//                                     number); per sale one line out: "NUMBER CODE:QUANTITY ..."
//   sale_station DIR hold             opens a sale with one line of the first product, writes its
//                                     number and stays until it is killed
//   sale_station DIR post SUBTOTAL DESCUENTO NETO
//                                     posts the sale whose lines wait under the company's counter,
//                                     dated by its working date, as the cash register starts it;
//                                     writes "posting" just before the posting and "posted US" (its
//                                     microseconds) after it, and exits with its outcome (SalePosting)
// Exit 0 when every sale was posted; 100 for a bad command line or a file that does not open; 101
// when a number could not be taken, a line not added or a sale not posted.

#include "till.h"

#include "data/compania.h"
#include "data/venta.h"
#include "pos/sale/sale_posting.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <iostream>
#include <string>

using namespace orv;
using namespace orv::pos::test;

namespace {

constexpr int BadCommand = 100;
constexpr int NotSold = 101;

int sell(quint32 station, int sales) {
    QRandomGenerator random(station);
    const std::vector<TillProduct> products = productsOnFile();
    if (products.empty())
        return BadCommand;
    for (int sale = 0; sale < sales; ++sale) {
        store::NumberHold number;
        if (!openSale(number))
            return NotSold;
        std::string sold = std::to_string(number.number());
        for (int line = random.bounded(1, 6); line > 0; --line) {
            const TillProduct& product = products[random.bounded(int(products.size()))];
            const int quantity = random.bounded(1, 4);
            if (!addLine(product, quantity, random.bounded(2)))
                return NotSold;
            sold += ' ' + product.code.trimmed().toStdString() + ':' + std::to_string(quantity);
        }
        if (!postOpenSale())
            return NotSold;
        std::cout << sold << std::endl;
    }
    return 0;
}

int hold() {
    store::NumberHold number;
    const std::vector<TillProduct> products = productsOnFile();
    if (products.empty() || !openSale(number) || !addLine(products.front(), 1, 0))
        return NotSold;
    std::cout << number.number() << std::endl;
    std::getchar();
    return 0;
}

Decimal amount(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text));
}

int postWaiting(const char* subtotal, const char* descuento, const char* neto) {
    using data::COM;
    using data::VTA;
    constexpr int postingTime = 3600001;
    store::setToStart(data::companiaFile);
    if (store::next(data::companiaFile) != store::ErrorCode::None)
        return BadCommand;
    store::clear(data::ventaFile);
    VTA.FECHA = COM.FECHA;
    VTA.OPERACION = COM.OPERACION;
    VTA.CONSECUTIVO = COM.OPERACION;
    VTA.VENDENUM = 1;
    VTA.CLIENTE = QStringLiteral("Contado");
    VTA.SUBTOTAL = amount(subtotal);
    VTA.DESCUENTO = amount(descuento);
    VTA.NETO = amount(neto);
    std::puts("posting");
    std::fflush(stdout);
    QElapsedTimer posting;
    posting.start();
    const pos::SalePosting outcome = pos::postSale(postingTime).outcome;
    std::printf("posted %lld\n", static_cast<long long>(posting.nsecsElapsed() / 1000));
    return static_cast<int>(outcome);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return BadCommand;
    const QString database = store::databasePath(QString::fromLocal8Bit(argv[1]));
    for (const store::FileDecl* file : tillFiles())
        store::setFileName(*file, store::recordFileName(database, QString::fromLatin1(file->label)));
    if (!openTillFiles()) {
        std::cerr << "sale_station: " << store::errorDescription().toStdString() << std::endl;
        return BadCommand;
    }
    const std::string mode = argv[2];
    if (mode == "sell" && argc == 5)
        return sell(static_cast<quint32>(std::stoul(argv[3])), std::stoi(argv[4]));
    if (mode == "hold" && argc == 3)
        return hold();
    if (mode == "post" && argc == 6)
        return postWaiting(argv[3], argv[4], argv[5]);
    return BadCommand;
}
