#pragma once
// Record buffer of the file `transa` (prefix TRA): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct TransaRecord {
    Str<12> CODIGO;      // product code
    Str<40> DESCRIPCION; // product description
    std::int32_t FECHA;  // date of the movement
    Str<17> MESANO;    // month and year of the movement in the form of the date picture "d13" (3/24) followed
                       // directly by the product code
    Str<6> OPERACION;  // kind of movement (text)
    Str<10> DOCUMENTO; // document number (invoice, sale or adjustment)
    Str<20> QUIEN;     // who made the movement
    std::int32_t HORA; // time of the movement
    std::int16_t ANTERIOR;    // stock before
    std::int16_t CANTIDAD;    // quantity moved
    std::int16_t ACTUAL;      // stock after
    Packed<11, 2> CTO;        // unit cost
    Packed<11, 2> PVP;        // retail price
    std::int32_t CONSECUTIVO; // running number
    std::int32_t INSTALACION; // installation number

    static const store::KeyDecl& MESKEY;    // MESANO, FECHA, HORA; duplicates
    static const store::KeyDecl& MESANOKEY; // MESANO; duplicates
    static const store::KeyDecl& CODKEY;    // CODIGO, FECHA; duplicates
    static const store::KeyDecl& DESKEY;    // DESCRIPCION, FECHA; duplicates
};
#pragma pack(pop)

static_assert(offsetof(TransaRecord, CODIGO) == 0);
static_assert(offsetof(TransaRecord, DESCRIPCION) == 12);
static_assert(offsetof(TransaRecord, FECHA) == 52);
static_assert(offsetof(TransaRecord, MESANO) == 56);
static_assert(offsetof(TransaRecord, OPERACION) == 73);
static_assert(offsetof(TransaRecord, DOCUMENTO) == 79);
static_assert(offsetof(TransaRecord, QUIEN) == 89);
static_assert(offsetof(TransaRecord, HORA) == 109);
static_assert(offsetof(TransaRecord, ANTERIOR) == 113);
static_assert(offsetof(TransaRecord, CANTIDAD) == 115);
static_assert(offsetof(TransaRecord, ACTUAL) == 117);
static_assert(offsetof(TransaRecord, CTO) == 119);
static_assert(offsetof(TransaRecord, PVP) == 125);
static_assert(offsetof(TransaRecord, CONSECUTIVO) == 131);
static_assert(offsetof(TransaRecord, INSTALACION) == 135);
static_assert(sizeof(TransaRecord) == 139);

extern TransaRecord TRA;
extern const store::FileDecl transaFile;
template <> struct RecordFile<TransaRecord> { static constexpr const store::FileDecl& file = transaFile; };

} // namespace orv::data
