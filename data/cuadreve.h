#pragma once
// Record buffer of the file `cuadreve` (prefix CVV): its record byte by byte, its memo and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct CuadreveRecord {
    std::int32_t FECHA;         // business date (one record per opened day)
    Str<5> MESANO;              // month and year of the date as text (date picture "d13": 3/24, 11/24)
    std::uint8_t NUMERO;        // number of the count within the day
    std::int32_t HORAINICIAL;   // time the day was opened
    std::int32_t HORAFINAL;     // time the day was closed (not set by the program)
    Packed<11, 2> CONTADO;      // cash sales of the day
    Packed<11, 2> CREDITO;      // credit sales of the day
    Packed<11, 2> TARJETA;      // card sales of the day
    Packed<11, 2> CHEQUE;       // cheque sales of the day
    Packed<11, 2> DEVOLUCIONES; // returns of the day
    Packed<11, 2> DESCUENTO;    // discounts of the day
    Packed<11, 2> VENTA;        // sales of the day ("Venta del Día")
    Packed<11, 2> GRAVADAS;     // taxed sales
    Packed<11, 2> EXENTAS;      // exempt sales
    Packed<11, 2> CONTRIBUYEGR; // taxed sales to registered taxpayers
    Packed<11, 2> NOCONTRIEXEN; // exempt sales to non-taxpayers
    Packed<11, 2> APERTURA;     // opening cash amount
    Packed<11, 2> CIERRE;       // cash counted at closing ("Dinero en Caja")
    Packed<11, 2> DIFERENCIA;   // difference between counted cash and sales ("Diferencia")
    std::int16_t OPERACIONES;   // number of sale operations of the day
    std::int16_t B5000;         // count of 5000 notes
    std::int16_t B2000;         // count of 2000 notes
    std::int16_t B1000;         // count of 1000 notes
    std::int32_t B500;          // count of 500 notes
    std::int16_t B100;          // count of 100 notes
    std::int16_t B50;           // count of 50 notes
    std::int16_t B20;           // count of 20 notes
    std::int16_t B10;           // count of 10 notes
    std::int16_t B5;            // count of 5 notes
    std::int16_t M5;            // count of 5 coins
    std::int32_t M2;            // count of 2 coins
    std::int32_t M1;            // count of 1 coins
    std::int32_t M050;          // count of 0.50 coins
    std::int32_t M025;          // count of 0.25 coins
    Packed<11, 2> TOTDINERO;    // total cash counted
    Packed<11, 2> TOTCHEQUES;   // total cheques counted
    Packed<11, 2> TOTVOUCHERS;  // total card vouchers counted
    std::int32_t FACTURAINICI;  // operation number when the day was opened
    std::int32_t FACTURAFINAL;  // last operation number of the day; set at the opening to the same value as
                                // `CVV.FACTURAINICI` and not changed afterwards
    Str<256> OBSERVACIONE;      // memo, after the fixed record

    static const store::KeyDecl& FECKEY; // FECHA; unique
    static const store::KeyDecl& MESKEY; // MESANO, FECHA, NUMERO; duplicates
};
#pragma pack(pop)

static_assert(offsetof(CuadreveRecord, FECHA) == 0);
static_assert(offsetof(CuadreveRecord, MESANO) == 4);
static_assert(offsetof(CuadreveRecord, NUMERO) == 9);
static_assert(offsetof(CuadreveRecord, HORAINICIAL) == 10);
static_assert(offsetof(CuadreveRecord, HORAFINAL) == 14);
static_assert(offsetof(CuadreveRecord, CONTADO) == 18);
static_assert(offsetof(CuadreveRecord, CREDITO) == 24);
static_assert(offsetof(CuadreveRecord, TARJETA) == 30);
static_assert(offsetof(CuadreveRecord, CHEQUE) == 36);
static_assert(offsetof(CuadreveRecord, DEVOLUCIONES) == 42);
static_assert(offsetof(CuadreveRecord, DESCUENTO) == 48);
static_assert(offsetof(CuadreveRecord, VENTA) == 54);
static_assert(offsetof(CuadreveRecord, GRAVADAS) == 60);
static_assert(offsetof(CuadreveRecord, EXENTAS) == 66);
static_assert(offsetof(CuadreveRecord, CONTRIBUYEGR) == 72);
static_assert(offsetof(CuadreveRecord, NOCONTRIEXEN) == 78);
static_assert(offsetof(CuadreveRecord, APERTURA) == 84);
static_assert(offsetof(CuadreveRecord, CIERRE) == 90);
static_assert(offsetof(CuadreveRecord, DIFERENCIA) == 96);
static_assert(offsetof(CuadreveRecord, OPERACIONES) == 102);
static_assert(offsetof(CuadreveRecord, B5000) == 104);
static_assert(offsetof(CuadreveRecord, B2000) == 106);
static_assert(offsetof(CuadreveRecord, B1000) == 108);
static_assert(offsetof(CuadreveRecord, B500) == 110);
static_assert(offsetof(CuadreveRecord, B100) == 114);
static_assert(offsetof(CuadreveRecord, B50) == 116);
static_assert(offsetof(CuadreveRecord, B20) == 118);
static_assert(offsetof(CuadreveRecord, B10) == 120);
static_assert(offsetof(CuadreveRecord, B5) == 122);
static_assert(offsetof(CuadreveRecord, M5) == 124);
static_assert(offsetof(CuadreveRecord, M2) == 126);
static_assert(offsetof(CuadreveRecord, M1) == 130);
static_assert(offsetof(CuadreveRecord, M050) == 134);
static_assert(offsetof(CuadreveRecord, M025) == 138);
static_assert(offsetof(CuadreveRecord, TOTDINERO) == 142);
static_assert(offsetof(CuadreveRecord, TOTCHEQUES) == 148);
static_assert(offsetof(CuadreveRecord, TOTVOUCHERS) == 154);
static_assert(offsetof(CuadreveRecord, FACTURAINICI) == 160);
static_assert(offsetof(CuadreveRecord, FACTURAFINAL) == 164);
static_assert(offsetof(CuadreveRecord, OBSERVACIONE) == 168);
static_assert(sizeof(CuadreveRecord) == 168 + 256);

extern CuadreveRecord CVV;
extern const store::FileDecl cuadreveFile;
template <> struct RecordFile<CuadreveRecord> {
    static constexpr const store::FileDecl& file = cuadreveFile;
};

} // namespace orv::data
