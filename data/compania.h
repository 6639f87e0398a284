#pragma once
// Record buffer of the file `compania` (prefix COM): its record byte by byte, its memo and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct CompaniaRecord {
    std::int32_t FECHA; // working date: the business day last opened
    std::int32_t FIA;   // installation number, copied into `TRA.INSTALACION` of the stock movements of a sale
    std::int32_t OPERACION;    // next sale operation number
    Str<40> RAZON;             // company name ("Razón Social"), printed as heading of reports and receipts
    Str<40> NOMBRE;            // owner's name ("Propietario")
    Str<40> DIRECCION;         // fiscal address, first line
    Str<40> DIR2;              // fiscal address, second line
    Str<25> CIUDAD;            // city
    Str<40> TLF;               // telephone
    Str<12> RIF;               // fiscal registration number ("RIF")
    Str<12> NIT;               // second tax identifier ("NIT")
    std::int32_t CONSECUTIVO;  // running number
    std::int16_t AJUSTES;      // adjustment number
    std::int16_t POSTEO;       // posting number
    std::int16_t BANCONSECUTI; // bank running number
    Str<10> PRETICKET;         // number prefix for tickets
    Packed<7, 2> PREDESCUENTO; // default discount
    Str<10> PREPAGINA;         // page prefix
    Str<10> PREIVA;            // tax prefix
    Str<10> PREDEVOLUCIO;      // prefix for returns
    Str<10> PREETIQUETAS;      // prefix for labels
    Str<10> PREFACTURA;        // prefix for invoices
    Str<10> BARRAS;            // bar-code setting
    std::int32_t FUA;
    std::int32_t HUA;
    Str<12> CUENTABANCO;       // bank account
    std::int32_t FACTVTANUM;   // sales invoice number
    Packed<5, 2> MARGEN1;      // default margin for price 1 (percent)
    Packed<5, 2> MARGEN2;      // default margin for price 2 (percent)
    Packed<5, 2> MARGEN3;      // default margin for price 3 (percent)
    Packed<5, 2> IGV;          // default sales-tax rate (percent)
    Str<10> CLIENTE1;          // customer class 1
    Str<10> CLIENTE2;          // customer class 2
    Str<10> CLIENTE3;          // customer class 3
    Str<10> FORMAVENTA;        // sale mode
    Str<10> CLAVENDEDOR;       // salesperson code setting
    std::uint8_t LPP;          // lines per page, reports
    std::uint8_t LPPFACTURAFI; // lines per page, fiscal invoice
    std::uint8_t LPPTICKET;    // lines per page, ticket
    Str<8> PUERTOCAJA;         // port of the cash drawer
    Str<8> PUERTOTICKET;       // port of the ticket printer
    Str<8> PUERTOREPORT;       // port of the report printer
    Str<10> MODOPERACION;      // operating mode
    std::int32_t NUMFACFIS;    // fiscal invoice number
    Str<20> INFORMESCUAD;      // closing report setting
    Str<1024> INSTRCCIONES;    // memo, after the fixed record

    static const store::KeyDecl& COMKEY; // RAZON; duplicates
};
#pragma pack(pop)

static_assert(offsetof(CompaniaRecord, FECHA) == 0);
static_assert(offsetof(CompaniaRecord, FIA) == 4);
static_assert(offsetof(CompaniaRecord, OPERACION) == 8);
static_assert(offsetof(CompaniaRecord, RAZON) == 12);
static_assert(offsetof(CompaniaRecord, NOMBRE) == 52);
static_assert(offsetof(CompaniaRecord, DIRECCION) == 92);
static_assert(offsetof(CompaniaRecord, DIR2) == 132);
static_assert(offsetof(CompaniaRecord, CIUDAD) == 172);
static_assert(offsetof(CompaniaRecord, TLF) == 197);
static_assert(offsetof(CompaniaRecord, RIF) == 237);
static_assert(offsetof(CompaniaRecord, NIT) == 249);
static_assert(offsetof(CompaniaRecord, CONSECUTIVO) == 261);
static_assert(offsetof(CompaniaRecord, AJUSTES) == 265);
static_assert(offsetof(CompaniaRecord, POSTEO) == 267);
static_assert(offsetof(CompaniaRecord, BANCONSECUTI) == 269);
static_assert(offsetof(CompaniaRecord, PRETICKET) == 271);
static_assert(offsetof(CompaniaRecord, PREDESCUENTO) == 281);
static_assert(offsetof(CompaniaRecord, PREPAGINA) == 285);
static_assert(offsetof(CompaniaRecord, PREIVA) == 295);
static_assert(offsetof(CompaniaRecord, PREDEVOLUCIO) == 305);
static_assert(offsetof(CompaniaRecord, PREETIQUETAS) == 315);
static_assert(offsetof(CompaniaRecord, PREFACTURA) == 325);
static_assert(offsetof(CompaniaRecord, BARRAS) == 335);
static_assert(offsetof(CompaniaRecord, FUA) == 345);
static_assert(offsetof(CompaniaRecord, HUA) == 349);
static_assert(offsetof(CompaniaRecord, CUENTABANCO) == 353);
static_assert(offsetof(CompaniaRecord, FACTVTANUM) == 365);
static_assert(offsetof(CompaniaRecord, MARGEN1) == 369);
static_assert(offsetof(CompaniaRecord, MARGEN2) == 372);
static_assert(offsetof(CompaniaRecord, MARGEN3) == 375);
static_assert(offsetof(CompaniaRecord, IGV) == 378);
static_assert(offsetof(CompaniaRecord, CLIENTE1) == 381);
static_assert(offsetof(CompaniaRecord, CLIENTE2) == 391);
static_assert(offsetof(CompaniaRecord, CLIENTE3) == 401);
static_assert(offsetof(CompaniaRecord, FORMAVENTA) == 411);
static_assert(offsetof(CompaniaRecord, CLAVENDEDOR) == 421);
static_assert(offsetof(CompaniaRecord, LPP) == 431);
static_assert(offsetof(CompaniaRecord, LPPFACTURAFI) == 432);
static_assert(offsetof(CompaniaRecord, LPPTICKET) == 433);
static_assert(offsetof(CompaniaRecord, PUERTOCAJA) == 434);
static_assert(offsetof(CompaniaRecord, PUERTOTICKET) == 442);
static_assert(offsetof(CompaniaRecord, PUERTOREPORT) == 450);
static_assert(offsetof(CompaniaRecord, MODOPERACION) == 458);
static_assert(offsetof(CompaniaRecord, NUMFACFIS) == 468);
static_assert(offsetof(CompaniaRecord, INFORMESCUAD) == 472);
static_assert(offsetof(CompaniaRecord, INSTRCCIONES) == 492);
static_assert(sizeof(CompaniaRecord) == 492 + 1024);

extern CompaniaRecord COM;
extern const store::FileDecl companiaFile;
template <> struct RecordFile<CompaniaRecord> {
    static constexpr const store::FileDecl& file = companiaFile;
};

} // namespace orv::data
