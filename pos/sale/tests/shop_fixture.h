#pragma once
// What the cash sale's tests share besides driving its window (caja_fixture.h): a shop on real
// record files (two products, the company record, the defaults, the day's cash record, past
// sales), its books read back through the store, and a printed PDF read back as rows of text.

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "store/layout.h"
#include "store/store.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orv::pos::test {

extern const int workingDate; // 15/03/24

void check(store::ErrorCode code);
void createEmpty(const store::FileDecl& file);

struct Shop {
    std::int32_t counter = 5;
    int pastSales = 0; // sales already on file, numbered 1, 2, …
    QString ticket = QStringLiteral("Nunca");
    bool dayOpened = true;
};

// Products A100 (ARROZ, stock 10, 2.00) and B200 (CAFE, stock 4, 33.33), the company "BODEGA" on
// the working date with the shop's counter, its receipt setting, the day's cash record at 1.00
// when the day is opened, the shop's past sales on the day before, no lines and no movements.
void createShop(const Shop& shop);

QString amount(const Decimal& value);
std::int64_t count(const store::FileDecl& file);
void readStoredFirst(const store::FileDecl& file);

struct ProductState {
    int stock;
    QString bspvp;
    QString bscto;
    int ultventa;
    friend bool operator==(const ProductState&, const ProductState&) = default;
};
ProductState productState(const QString& code);

// Nothing of a sale posted: stock, movements, counter, cash record and sales as created.
void checkNothingPosted(const Shop& shop);

// Sales of the working date already on file, numbered from 1, each of net 1.00.
void addTodaysSales(int sales);

// The rows of a PDF as pdftotext lays them out, each with its blanks run together.
QStringList pdfRows(const QString& pdf);

} // namespace orv::pos::test

Q_DECLARE_METATYPE(orv::pos::test::Shop)
