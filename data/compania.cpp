/*
 * Describes the company file to the store: its fixed fields, the memo behind them, one key and the
 * shared buffer COM. The key part names its field in `fields`, the key list takes that part, and
 * the file declaration joins both lists to the buffer. All of it is constant data, ready before
 * any code runs.
 */
#include "data/compania.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

CompaniaRecord COM{};

namespace {

// Written out by hand in the order of the struct, so a member added there needs its entry here as
// well. INSTRCCIONES goes in through ORV_MEMO because it lies after the fixed record.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(CompaniaRecord, FECHA),        ORV_FIELD(CompaniaRecord, FIA),
    ORV_FIELD(CompaniaRecord, OPERACION),    ORV_FIELD(CompaniaRecord, RAZON),
    ORV_FIELD(CompaniaRecord, NOMBRE),       ORV_FIELD(CompaniaRecord, DIRECCION),
    ORV_FIELD(CompaniaRecord, DIR2),         ORV_FIELD(CompaniaRecord, CIUDAD),
    ORV_FIELD(CompaniaRecord, TLF),          ORV_FIELD(CompaniaRecord, RIF),
    ORV_FIELD(CompaniaRecord, NIT),          ORV_FIELD(CompaniaRecord, CONSECUTIVO),
    ORV_FIELD(CompaniaRecord, AJUSTES),      ORV_FIELD(CompaniaRecord, POSTEO),
    ORV_FIELD(CompaniaRecord, BANCONSECUTI), ORV_FIELD(CompaniaRecord, PRETICKET),
    ORV_FIELD(CompaniaRecord, PREDESCUENTO), ORV_FIELD(CompaniaRecord, PREPAGINA),
    ORV_FIELD(CompaniaRecord, PREIVA),       ORV_FIELD(CompaniaRecord, PREDEVOLUCIO),
    ORV_FIELD(CompaniaRecord, PREETIQUETAS), ORV_FIELD(CompaniaRecord, PREFACTURA),
    ORV_FIELD(CompaniaRecord, BARRAS),       ORV_FIELD(CompaniaRecord, FUA),
    ORV_FIELD(CompaniaRecord, HUA),          ORV_FIELD(CompaniaRecord, CUENTABANCO),
    ORV_FIELD(CompaniaRecord, FACTVTANUM),   ORV_FIELD(CompaniaRecord, MARGEN1),
    ORV_FIELD(CompaniaRecord, MARGEN2),      ORV_FIELD(CompaniaRecord, MARGEN3),
    ORV_FIELD(CompaniaRecord, IGV),          ORV_FIELD(CompaniaRecord, CLIENTE1),
    ORV_FIELD(CompaniaRecord, CLIENTE2),     ORV_FIELD(CompaniaRecord, CLIENTE3),
    ORV_FIELD(CompaniaRecord, FORMAVENTA),   ORV_FIELD(CompaniaRecord, CLAVENDEDOR),
    ORV_FIELD(CompaniaRecord, LPP),          ORV_FIELD(CompaniaRecord, LPPFACTURAFI),
    ORV_FIELD(CompaniaRecord, LPPTICKET),    ORV_FIELD(CompaniaRecord, PUERTOCAJA),
    ORV_FIELD(CompaniaRecord, PUERTOTICKET), ORV_FIELD(CompaniaRecord, PUERTOREPORT),
    ORV_FIELD(CompaniaRecord, MODOPERACION), ORV_FIELD(CompaniaRecord, NUMFACFIS),
    ORV_FIELD(CompaniaRecord, INFORMESCUAD), ORV_MEMO(CompaniaRecord, INSTRCCIONES),
};

// The company name is the sole key part, and the key allows duplicates, so it does not by itself
// limit the file to one record.
constexpr store::KeyComponent partsCOMKEY[] = {ascending(fields, "RAZON")};

constexpr store::KeyDecl keys[] = {
    key("COMKEY", partsCOMKEY, duplicates, companiaFile),
};

} // namespace

// 492 is both the fixed length and the offset of the memo; sizeof(COM) adds the memo's 1,024 bytes
// and gives 1,516.
constinit const store::FileDecl companiaFile{"compania", "COM", 492, fields, keys, &COM, sizeof(COM)};

const store::KeyDecl& CompaniaRecord::COMKEY = keys[0];

} // namespace orv::data
