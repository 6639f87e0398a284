#pragma once
// Record buffer of the file `vtacpra` (prefix VCP): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct VtacpraRecord {
    std::int32_t MES; // month number
    Str<5> GUIA;
    Packed<11, 2> VENTABS;   // sales amount of the month
    Packed<11, 2> ACUVTABS;  // accumulated sales amount
    Packed<11, 2> ACUDCTO;   // accumulated discounts
    Packed<11, 2> ACUCOMPRA; // accumulated purchases
    Packed<11, 2> DESCUENTO; // discounts of the month
    Packed<11, 2> COMPRA;    // purchases of the month

    static const store::KeyDecl& MESKEY; // MES; duplicates
};
#pragma pack(pop)

static_assert(offsetof(VtacpraRecord, MES) == 0);
static_assert(offsetof(VtacpraRecord, GUIA) == 4);
static_assert(offsetof(VtacpraRecord, VENTABS) == 9);
static_assert(offsetof(VtacpraRecord, ACUVTABS) == 15);
static_assert(offsetof(VtacpraRecord, ACUDCTO) == 21);
static_assert(offsetof(VtacpraRecord, ACUCOMPRA) == 27);
static_assert(offsetof(VtacpraRecord, DESCUENTO) == 33);
static_assert(offsetof(VtacpraRecord, COMPRA) == 39);
static_assert(sizeof(VtacpraRecord) == 45);

extern VtacpraRecord VCP;
extern const store::FileDecl vtacpraFile;
template <> struct RecordFile<VtacpraRecord> { static constexpr const store::FileDecl& file = vtacpraFile; };

} // namespace orv::data
