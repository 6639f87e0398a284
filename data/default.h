#pragma once
// Record buffer of the file `default` (prefix DEF): its record byte by byte; it has no keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct DefaultRecord {
    Str<17> ETIQUETA1;              // label setting 1
    Str<40> MULTIPLEPRECIO;         // multiple-price setting text
    std::uint8_t REDONDEADCTO;      // round discounts (flag)
    Str<40> EMPRESA;                // company name
    std::int32_t FECHA;             // date
    std::uint8_t LECTOROPTICO;      // bar-code reader in use (flag)
    std::uint8_t CAJAUNICA;         // single cash register (flag)
    std::uint8_t DESCUENTOEXACTO;   // exact discounts (flag)
    std::uint8_t IMPUESTODEFECTO;   // default tax (flag)
    std::uint8_t UNIDADFRACC;       // fractional units (flag)
    std::uint8_t VENDEDORINDIV;     // salesperson per sale (flag)
    std::uint8_t CONTROLINVENT;     // stock control (flag)
    std::uint8_t MULTIPRECIO;       // several prices (flag)
    Str<20> IMPRITICKET;            // ticket printing: "Siempre", "Nunca" or "Opcional"
    Str<20> IMPRIMEFACTURA;         // invoice printing setting
    Str<30> IMPRESORDETICKETS;      // ticket printer
    Str<20> IMPRESORDEFACTURAS;     // invoice printer
    Str<30> IMPRESORDEREPORTES;     // report printer
    std::int16_t LINEASTICKET;      // lines per ticket
    std::int16_t LINEASFACTURA;     // lines per invoice
    std::int16_t LINEASREPORTES;    // lines per report page
    std::uint8_t PERMITEDESCUENTOS; // discounts allowed (flag)
    Packed<5, 2> DESCUENTOMAXIMO;   // maximum discount (percent)
    Packed<5, 2> IGV;               // sales-tax rate (percent)
    std::uint8_t CUAIGV;            // closing report: tax section (flag)
    std::uint8_t CUADESCUENTO;      // closing report: discounts (flag)
    std::uint8_t CUACREDITO;        // closing report: credit (flag)
    std::uint8_t CUAPAGO;           // closing report: payments (flag)
    std::uint8_t CUADEVOLUCION;     // closing report: returns (flag)
    std::uint8_t CUAAJUSTE;         // closing report: adjustments (flag)
    std::uint8_t CUACHEQUE;         // closing report: cheques (flag)
    std::uint8_t CUATARJETA;        // closing report: cards (flag)
    std::uint8_t CUACOMPRA;         // closing report: purchases (flag)
    std::uint8_t CUAHORA;           // closing report: time (flag)
    std::uint8_t CUAVENTA;          // closing report: sales (flag)
    std::uint8_t CUAFACFIS;         // closing report: fiscal invoices (flag)
    std::uint8_t CUASERVICIOS;      // closing report: services (flag)
    std::uint8_t CUAPANORAMA;       // closing report: overview (flag)
    std::uint8_t CUAEFECTIVO;       // closing report: cash (flag)
    std::int32_t ULTIMADEF;         // last default number
    Packed<5, 2> LIMITEDCTOREL;     // relative discount limit (percent)
    Str<17> ETIQUETA2;              // label setting 2
    Str<2> VENCIMIENTO;             // expiry control (yes/no)
    Str<2> FACTURAFISCA;            // fiscal invoice (yes/no)
    std::int16_t MESESHISTORIA;     // months of history to keep
    Str<2> IVAINCLUIDO;             // prices include tax (yes/no)
};
#pragma pack(pop)

static_assert(offsetof(DefaultRecord, ETIQUETA1) == 0);
static_assert(offsetof(DefaultRecord, MULTIPLEPRECIO) == 17);
static_assert(offsetof(DefaultRecord, REDONDEADCTO) == 57);
static_assert(offsetof(DefaultRecord, EMPRESA) == 58);
static_assert(offsetof(DefaultRecord, FECHA) == 98);
static_assert(offsetof(DefaultRecord, LECTOROPTICO) == 102);
static_assert(offsetof(DefaultRecord, CAJAUNICA) == 103);
static_assert(offsetof(DefaultRecord, DESCUENTOEXACTO) == 104);
static_assert(offsetof(DefaultRecord, IMPUESTODEFECTO) == 105);
static_assert(offsetof(DefaultRecord, UNIDADFRACC) == 106);
static_assert(offsetof(DefaultRecord, VENDEDORINDIV) == 107);
static_assert(offsetof(DefaultRecord, CONTROLINVENT) == 108);
static_assert(offsetof(DefaultRecord, MULTIPRECIO) == 109);
static_assert(offsetof(DefaultRecord, IMPRITICKET) == 110);
static_assert(offsetof(DefaultRecord, IMPRIMEFACTURA) == 130);
static_assert(offsetof(DefaultRecord, IMPRESORDETICKETS) == 150);
static_assert(offsetof(DefaultRecord, IMPRESORDEFACTURAS) == 180);
static_assert(offsetof(DefaultRecord, IMPRESORDEREPORTES) == 200);
static_assert(offsetof(DefaultRecord, LINEASTICKET) == 230);
static_assert(offsetof(DefaultRecord, LINEASFACTURA) == 232);
static_assert(offsetof(DefaultRecord, LINEASREPORTES) == 234);
static_assert(offsetof(DefaultRecord, PERMITEDESCUENTOS) == 236);
static_assert(offsetof(DefaultRecord, DESCUENTOMAXIMO) == 237);
static_assert(offsetof(DefaultRecord, IGV) == 240);
static_assert(offsetof(DefaultRecord, CUAIGV) == 243);
static_assert(offsetof(DefaultRecord, CUADESCUENTO) == 244);
static_assert(offsetof(DefaultRecord, CUACREDITO) == 245);
static_assert(offsetof(DefaultRecord, CUAPAGO) == 246);
static_assert(offsetof(DefaultRecord, CUADEVOLUCION) == 247);
static_assert(offsetof(DefaultRecord, CUAAJUSTE) == 248);
static_assert(offsetof(DefaultRecord, CUACHEQUE) == 249);
static_assert(offsetof(DefaultRecord, CUATARJETA) == 250);
static_assert(offsetof(DefaultRecord, CUACOMPRA) == 251);
static_assert(offsetof(DefaultRecord, CUAHORA) == 252);
static_assert(offsetof(DefaultRecord, CUAVENTA) == 253);
static_assert(offsetof(DefaultRecord, CUAFACFIS) == 254);
static_assert(offsetof(DefaultRecord, CUASERVICIOS) == 255);
static_assert(offsetof(DefaultRecord, CUAPANORAMA) == 256);
static_assert(offsetof(DefaultRecord, CUAEFECTIVO) == 257);
static_assert(offsetof(DefaultRecord, ULTIMADEF) == 258);
static_assert(offsetof(DefaultRecord, LIMITEDCTOREL) == 262);
static_assert(offsetof(DefaultRecord, ETIQUETA2) == 265);
static_assert(offsetof(DefaultRecord, VENCIMIENTO) == 282);
static_assert(offsetof(DefaultRecord, FACTURAFISCA) == 284);
static_assert(offsetof(DefaultRecord, MESESHISTORIA) == 286);
static_assert(offsetof(DefaultRecord, IVAINCLUIDO) == 288);
static_assert(sizeof(DefaultRecord) == 290);

extern DefaultRecord DEF;
extern const store::FileDecl defaultFile;
template <> struct RecordFile<DefaultRecord> { static constexpr const store::FileDecl& file = defaultFile; };

} // namespace orv::data
