#pragma once
// Record buffer of the file `facturas` (prefix FAC): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct FacturasRecord {
    Str<10> NUMERO;          // supplier invoice number ("Factura")
    Str<40> REFERENCIA;      // reference
    Str<10> PROVEEDOR;       // supplier code
    Str<40> NOMBRE;          // supplier name
    std::int32_t FECHA;      // invoice date
    std::int32_t VENCE;      // due date
    Str<20> CONDICIONES;     // payment terms
    Packed<11, 2> MONTO;     // invoice amount
    std::int16_t ITEMS;      // number of lines
    Packed<11, 2> SALDO;     // balance due
    Str<1> PROCESADA;        // invoice posted to stock (one letter)
    Str<1> PAGADA;           // invoice paid (one letter)
    Str<5> MESANO;           // month and year as text
    Str<30> RECIBIDA;        // received by
    Packed<11, 2> IVA;       // tax rate
    Packed<11, 2> MONTOIVA;  // tax amount
    std::int32_t FECHAPAGO;  // payment date
    Str<10> CHEQUE;          // cheque number
    Str<20> BANCO;           // bank
    Packed<11, 2> IMPUESTO;  // tax
    Packed<11, 2> IMPONIBLE; // taxable base
    Packed<11, 2> GRAVADO;   // taxed amount
    Packed<11, 2> EXENTO;    // exempt amount

    static const store::KeyDecl& NUMKEY;    // NUMERO; unique
    static const store::KeyDecl& FECKEY;    // FECHA, PROVEEDOR, NUMERO; duplicates
    static const store::KeyDecl& FECPROKEY; // PROVEEDOR, FECHA, NUMERO; duplicates
    static const store::KeyDecl& MESANOKEY; // MESANO, NOMBRE, FECHA; duplicates
    static const store::KeyDecl& PROKEY;    // PROVEEDOR, NUMERO; duplicates
    static const store::KeyDecl& STATUSKEY; // PROCESADA; duplicates
};
#pragma pack(pop)

static_assert(offsetof(FacturasRecord, NUMERO) == 0);
static_assert(offsetof(FacturasRecord, REFERENCIA) == 10);
static_assert(offsetof(FacturasRecord, PROVEEDOR) == 50);
static_assert(offsetof(FacturasRecord, NOMBRE) == 60);
static_assert(offsetof(FacturasRecord, FECHA) == 100);
static_assert(offsetof(FacturasRecord, VENCE) == 104);
static_assert(offsetof(FacturasRecord, CONDICIONES) == 108);
static_assert(offsetof(FacturasRecord, MONTO) == 128);
static_assert(offsetof(FacturasRecord, ITEMS) == 134);
static_assert(offsetof(FacturasRecord, SALDO) == 136);
static_assert(offsetof(FacturasRecord, PROCESADA) == 142);
static_assert(offsetof(FacturasRecord, PAGADA) == 143);
static_assert(offsetof(FacturasRecord, MESANO) == 144);
static_assert(offsetof(FacturasRecord, RECIBIDA) == 149);
static_assert(offsetof(FacturasRecord, IVA) == 179);
static_assert(offsetof(FacturasRecord, MONTOIVA) == 185);
static_assert(offsetof(FacturasRecord, FECHAPAGO) == 191);
static_assert(offsetof(FacturasRecord, CHEQUE) == 195);
static_assert(offsetof(FacturasRecord, BANCO) == 205);
static_assert(offsetof(FacturasRecord, IMPUESTO) == 225);
static_assert(offsetof(FacturasRecord, IMPONIBLE) == 231);
static_assert(offsetof(FacturasRecord, GRAVADO) == 237);
static_assert(offsetof(FacturasRecord, EXENTO) == 243);
static_assert(sizeof(FacturasRecord) == 249);

extern FacturasRecord FAC;
extern const store::FileDecl facturasFile;
template <> struct RecordFile<FacturasRecord> {
    static constexpr const store::FileDecl& file = facturasFile;
};

} // namespace orv::data
