/*
 * Describes the sales-line buffer DVT to the store. The fields are listed first, the keys pick
 * their components out of that list by name, and detvenFile joins both tables with the buffer's
 * address and size. The tables are fixed at compile time, and other code reaches the keys through
 * the static references of DetvenRecord, bound at the end.
 */
#include "data/detven.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

DetvenRecord DVT{};

namespace {

// Kept by hand, because DetvenRecord declares its members directly and not through a field list; a
// member added to the struct has to be added here too before a key can name it.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(DetvenRecord, CONSECUTIVO),  ORV_FIELD(DetvenRecord, FECHA),
    ORV_FIELD(DetvenRecord, OPERACION),    ORV_FIELD(DetvenRecord, CODIGO),
    ORV_FIELD(DetvenRecord, DESCRIPCION),  ORV_FIELD(DetvenRecord, CANTIDAD),
    ORV_FIELD(DetvenRecord, PVP),          ORV_FIELD(DetvenRecord, PVPID),
    ORV_FIELD(DetvenRecord, LINEA),        ORV_FIELD(DetvenRecord, CTO),
    ORV_FIELD(DetvenRecord, DESCUENTO),    ORV_FIELD(DetvenRecord, TOTITM),
    ORV_FIELD(DetvenRecord, NETO),         ORV_FIELD(DetvenRecord, MONTO),
    ORV_FIELD(DetvenRecord, GRAVADO),      ORV_FIELD(DetvenRecord, EXENTO),
    ORV_FIELD(DetvenRecord, IMPUESTO),     ORV_FIELD(DetvenRecord, IMPONIBLE),
    ORV_FIELD(DetvenRecord, IGV),          ORV_FIELD(DetvenRecord, IGV2),
    ORV_FIELD(DetvenRecord, IGV3),         ORV_FIELD(DetvenRecord, CREDITO),
    ORV_FIELD(DetvenRecord, CONTADO),      ORV_FIELD(DetvenRecord, GRANTOTAL),
    ORV_FIELD(DetvenRecord, CONTRIBUYENT), ORV_FIELD(DetvenRecord, IMPRESO),
    ORV_FIELD(DetvenRecord, FACTURA),      ORV_FIELD(DetvenRecord, VENDEDOR),
};

constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO"), ascending(fields, "LINEA")};
// Component order decides which records lie together: with VENDEDOR first, then FECHA, one
// salesperson's day is a contiguous run, while one day across several salespeople is not.
constexpr store::KeyComponent partsVENKEY[] = {ascending(fields, "VENDEDOR"), ascending(fields, "FECHA"),
                                               ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsOPERKEY[] = {ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO"),
                                               ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "FECHA"), ascending(fields, "DESCRIPCION"),
                                               ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CONSECUTIVO")};
constexpr store::KeyComponent partsPREKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "PVPID")};
constexpr store::KeyComponent partsFACKEY[] = {ascending(fields, "FACTURA")};

// These keys name detvenFile, and detvenFile in turn takes this table. The circle works because
// the header has already declared detvenFile, and a constant expression can use its address before
// its contents exist.
constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, duplicates, detvenFile),   key("VENKEY", partsVENKEY, duplicates, detvenFile),
    key("OPERKEY", partsOPERKEY, duplicates, detvenFile), key("CODKEY", partsCODKEY, duplicates, detvenFile),
    key("DESKEY", partsDESKEY, duplicates, detvenFile),   key("FECKEY", partsFECKEY, duplicates, detvenFile),
    key("PREKEY", partsPREKEY, duplicates, detvenFile),   key("FACKEY", partsFACKEY, duplicates, detvenFile),
};

} // namespace

// constinit refuses run-time initialisation, so start-up code in another source file cannot meet a
// half-built descriptor.
constinit const store::FileDecl detvenFile{"detven", "DVT", 165, fields, keys, &DVT, sizeof(DVT)};

// The index must match the key's position in the table above.
const store::KeyDecl& DetvenRecord::CONKEY = keys[0];
const store::KeyDecl& DetvenRecord::VENKEY = keys[1];
const store::KeyDecl& DetvenRecord::OPERKEY = keys[2];
const store::KeyDecl& DetvenRecord::CODKEY = keys[3];
const store::KeyDecl& DetvenRecord::DESKEY = keys[4];
const store::KeyDecl& DetvenRecord::FECKEY = keys[5];
const store::KeyDecl& DetvenRecord::PREKEY = keys[6];
const store::KeyDecl& DetvenRecord::FACKEY = keys[7];

} // namespace orv::data
