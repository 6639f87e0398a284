#pragma once
// Record buffer of the file `control` (prefix CON): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct ControlRecord {
    std::int32_t FECHA;         // date of the day
    Str<5> MESANO;              // month and year of the day as text
    Str<20> EFECTUADA;          // carried out by
    std::int16_t OPERACION;     // operation number
    std::int32_t APERTURA;      // opening
    std::int32_t CIERRE;        // closing
    Packed<11, 2> CONTADO;      // cash sales
    Packed<13, 2> CREDITO;      // credit sales
    Packed<11, 2> DESCUENTO;    // discounts
    Packed<11, 2> DEVOLUCIONES; // returns
    Packed<11, 2> AJUSTES;      // adjustments
    Packed<11, 2> CHEQUE;       // cheque payments
    Packed<11, 2> TARJETA;      // card payments
    Packed<11, 2> PAGOS;        // payments
    Packed<11, 2> GRAVADO;      // taxed sales
    Packed<11, 2> EXENTO;       // exempt sales
    Packed<11, 2> IMPUESTO;     // tax
    Packed<11, 2> IMPONIBLE;    // taxable base
    Packed<11, 2> VENTA;        // total sales
    std::int32_t FACTURAINICI;  // first invoice of the day
    std::int32_t FACTURAFINAL;  // last invoice of the day

    static const store::KeyDecl& FECKEY;    // FECHA; unique
    static const store::KeyDecl& VENKEY;    // FECHA, OPERACION; duplicates
    static const store::KeyDecl& MESANOKEY; // MESANO, FECHA; duplicates
};
#pragma pack(pop)

static_assert(offsetof(ControlRecord, FECHA) == 0);
static_assert(offsetof(ControlRecord, MESANO) == 4);
static_assert(offsetof(ControlRecord, EFECTUADA) == 9);
static_assert(offsetof(ControlRecord, OPERACION) == 29);
static_assert(offsetof(ControlRecord, APERTURA) == 31);
static_assert(offsetof(ControlRecord, CIERRE) == 35);
static_assert(offsetof(ControlRecord, CONTADO) == 39);
static_assert(offsetof(ControlRecord, CREDITO) == 45);
static_assert(offsetof(ControlRecord, DESCUENTO) == 52);
static_assert(offsetof(ControlRecord, DEVOLUCIONES) == 58);
static_assert(offsetof(ControlRecord, AJUSTES) == 64);
static_assert(offsetof(ControlRecord, CHEQUE) == 70);
static_assert(offsetof(ControlRecord, TARJETA) == 76);
static_assert(offsetof(ControlRecord, PAGOS) == 82);
static_assert(offsetof(ControlRecord, GRAVADO) == 88);
static_assert(offsetof(ControlRecord, EXENTO) == 94);
static_assert(offsetof(ControlRecord, IMPUESTO) == 100);
static_assert(offsetof(ControlRecord, IMPONIBLE) == 106);
static_assert(offsetof(ControlRecord, VENTA) == 112);
static_assert(offsetof(ControlRecord, FACTURAINICI) == 118);
static_assert(offsetof(ControlRecord, FACTURAFINAL) == 122);
static_assert(sizeof(ControlRecord) == 126);

extern ControlRecord CON;
extern const store::FileDecl controlFile;
template <> struct RecordFile<ControlRecord> { static constexpr const store::FileDecl& file = controlFile; };

} // namespace orv::data
