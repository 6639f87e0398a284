/*
 * Defines 24 record files for the store layer, each with a global record buffer, a field table,
 * key parts, a key table and a file declaration. The tables are built bottom up: key parts look
 * fields up by name, and keys wrap the parts. They sit in a separate inner namespace per file, so
 * names such as `fields` and partsNUMKEY can repeat. The declaration then ties tables and buffer
 * together, and the record type's static members refer to entries of the key table.
 */
#include "data/unused_files.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

// The address of this buffer is stored in ajuslibFile below, so code that goes through the
// declaration and code that uses AJL directly work on the same bytes.
AjuslibRecord AJL{};

namespace {
namespace ajuslib {

// Key parts find their field here by the name string, so renaming an entry means changing the
// matching strings as well. The RESERVADO entries take part in no key.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(AjuslibRecord, NUMERO),     ORV_FIELD(AjuslibRecord, FECHA),
    ORV_FIELD(AjuslibRecord, QUIEN),      ORV_FIELD(AjuslibRecord, RESERVADO1),
    ORV_FIELD(AjuslibRecord, RESERVADO2), ORV_FIELD(AjuslibRecord, RESERVADO3),
};

// Being constexpr, this array forces the lookup of "NUMERO" to finish during compilation. The name
// `fields` resolves to the table of the enclosing inner namespace, not to that of another file.
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
// Part order is sort order: FECHA decides first and NUMERO only breaks ties. Records (FECHA 100,
// NUMERO 9), (101, 2) and (100, 7) therefore come out as (100, 7), (100, 9), (101, 2).
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsQUIENKEY[] = {ascending(fields, "QUIEN"), ascending(fields, "FECHA")};

// Each key names ajuslibFile, which is defined only further down. Referring to it needs just an
// earlier declaration, and its address is a compile-time constant, so the keys and the file
// declaration can be tied to each other without start-up code. The flags are combined with `|`:
// unique or duplicates, plus optional where given.
constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique | optional, ajuslibFile),
    key("FECKEY", partsFECKEY, duplicates | optional, ajuslibFile),
    key("QUIENKEY", partsQUIENKEY, duplicates | optional, ajuslibFile),
};

} // namespace ajuslib
} // namespace

// constinit makes the compiler reject this definition if it would need code at start-up, so other
// static objects may read the declaration whatever the initialisation order. The number is the
// record length; it is written by hand, while the last argument follows the struct. A layout
// change therefore has to update the number here.
constinit const store::FileDecl ajuslibFile{"ajuslib",     "AJL", 77,         ajuslib::fields,
                                            ajuslib::keys, &AJL,  sizeof(AJL)};

// Each reference binds to a table entry by position, not by name. Putting a new key first in
// `keys` would make NUMKEY silently refer to it, so append new keys or renumber these lines as
// well. Nothing here compares the member name with the string in the entry.
const store::KeyDecl& AjuslibRecord::NUMKEY = ajuslib::keys[0];
const store::KeyDecl& AjuslibRecord::FECKEY = ajuslib::keys[1];
const store::KeyDecl& AjuslibRecord::QUIENKEY = ajuslib::keys[2];

ArchivosRecord ARC{};

namespace {
namespace archivos {

// The last entry goes through ORV_MEMO while the others use ORV_FIELD. No key part names the memo;
// PROGRAMA and NUMERO are the only key fields.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(ArchivosRecord, PROGRAMA),    ORV_FIELD(ArchivosRecord, NUMERO),
    ORV_FIELD(ArchivosRecord, RESERVADO1),  ORV_FIELD(ArchivosRecord, RESERVADO2),
    ORV_MEMO(ArchivosRecord, OBSERVACIONE),
};

constexpr store::KeyComponent partsPROGKEY[] = {ascending(fields, "PROGRAMA")};
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};

// NUMKEY is the key that tells single records apart. PROGKEY allows duplicates, so a search by
// PROGRAMA can match several records.
constexpr store::KeyDecl keys[] = {
    key("PROGKEY", partsPROGKEY, duplicates, archivosFile),
    key("NUMKEY", partsNUMKEY, unique, archivosFile),
};

} // namespace archivos
} // namespace

constinit const store::FileDecl archivosFile{"archivos",     "ARC", 52,         archivos::fields,
                                             archivos::keys, &ARC,  sizeof(ARC)};

const store::KeyDecl& ArchivosRecord::PROGKEY = archivos::keys[0];
const store::KeyDecl& ArchivosRecord::NUMKEY = archivos::keys[1];

BancosRecord BAN{};

namespace {
namespace bancos {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(BancosRecord, CUENTA),     ORV_FIELD(BancosRecord, CODIGO),
    ORV_FIELD(BancosRecord, RESERVADO1), ORV_FIELD(BancosRecord, RESERVADO2),
    ORV_FIELD(BancosRecord, RESERVADO3), ORV_FIELD(BancosRecord, RESERVADO4),
};

constexpr store::KeyComponent partsCUEKEY[] = {ascending(fields, "CUENTA")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};

// Both keys are unique, so CUENTA and CODIGO must each differ between records. Two records with
// different CUENTA but the same CODIGO conflict on CODKEY, even though CUEKEY accepts them.
constexpr store::KeyDecl keys[] = {
    key("CUEKEY", partsCUEKEY, unique, bancosFile),
    key("CODKEY", partsCODKEY, unique, bancosFile),
};

} // namespace bancos
} // namespace

constinit const store::FileDecl bancosFile{"bancos",     "BAN", 66,         bancos::fields,
                                           bancos::keys, &BAN,  sizeof(BAN)};

// Both keys have one part and the same flags, so swapping these two indexes would still compile
// and only show when a search used the wrong field.
const store::KeyDecl& BancosRecord::CUEKEY = bancos::keys[0];
const store::KeyDecl& BancosRecord::CODKEY = bancos::keys[1];

ClientesRecord CLI{};

namespace {
namespace clientes {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(ClientesRecord, CODIGO),      ORV_FIELD(ClientesRecord, NOMBRE),
    ORV_FIELD(ClientesRecord, PERTENECE),   ORV_FIELD(ClientesRecord, TIPO),
    ORV_FIELD(ClientesRecord, RESERVADO1),  ORV_FIELD(ClientesRecord, RESERVADO2),
    ORV_FIELD(ClientesRecord, RESERVADO3),  ORV_FIELD(ClientesRecord, RESERVADO4),
    ORV_FIELD(ClientesRecord, RESERVADO5),  ORV_FIELD(ClientesRecord, RESERVADO6),
    ORV_FIELD(ClientesRecord, RESERVADO7),  ORV_FIELD(ClientesRecord, RESERVADO8),
    ORV_FIELD(ClientesRecord, RESERVADO9),  ORV_FIELD(ClientesRecord, RESERVADO10),
    ORV_FIELD(ClientesRecord, RESERVADO11), ORV_FIELD(ClientesRecord, RESERVADO12),
    ORV_FIELD(ClientesRecord, RESERVADO13), ORV_FIELD(ClientesRecord, RESERVADO14),
    ORV_FIELD(ClientesRecord, RESERVADO15), ORV_FIELD(ClientesRecord, RESERVADO16),
    ORV_FIELD(ClientesRecord, RESERVADO17), ORV_FIELD(ClientesRecord, RESERVADO18),
    ORV_FIELD(ClientesRecord, RESERVADO19), ORV_FIELD(ClientesRecord, RESERVADO20),
    ORV_FIELD(ClientesRecord, RESERVADO21), ORV_FIELD(ClientesRecord, RESERVADO22),
};

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsNOMKEY[] = {ascending(fields, "NOMBRE")};
// Records with the same PERTENECE lie next to each other, ordered by NOMBRE. A scan can start at
// the first record of a PERTENECE value and stop as soon as the value changes.
constexpr store::KeyComponent partsPERTEKEY[] = {ascending(fields, "PERTENECE"), ascending(fields, "NOMBRE")};
// Same shape as PERTEKEY with TIPO as the group. NOMBRE comes second, so this order does not serve
// a search by name across all types; NOMKEY does that.
constexpr store::KeyComponent partsTIPOKEY[] = {ascending(fields, "TIPO"), ascending(fields, "NOMBRE")};

// CODKEY is the one unique key here, so it is the one to use when exactly one record is wanted.
constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, clientesFile),
    key("NOMKEY", partsNOMKEY, duplicates, clientesFile),
    key("PERTEKEY", partsPERTEKEY, duplicates, clientesFile),
    key("TIPOKEY", partsTIPOKEY, duplicates, clientesFile),
};

} // namespace clientes
} // namespace

constinit const store::FileDecl clientesFile{"clientes",     "CLI", 292,        clientes::fields,
                                             clientes::keys, &CLI,  sizeof(CLI)};

const store::KeyDecl& ClientesRecord::CODKEY = clientes::keys[0];
const store::KeyDecl& ClientesRecord::NOMKEY = clientes::keys[1];
const store::KeyDecl& ClientesRecord::PERTEKEY = clientes::keys[2];
const store::KeyDecl& ClientesRecord::TIPOKEY = clientes::keys[3];

DetcajaRecord DCJ{};

namespace {
namespace detcaja {

// The first nine entries each occur in at least one key, so changing the type of one of them also
// affects the keys built on it. The 15 RESERVADO entries have no such effect.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(DetcajaRecord, CONSECUTIVO), ORV_FIELD(DetcajaRecord, LINEA),
    ORV_FIELD(DetcajaRecord, VENDEDOR),    ORV_FIELD(DetcajaRecord, CODIGO),
    ORV_FIELD(DetcajaRecord, FECHA),       ORV_FIELD(DetcajaRecord, OPERACION),
    ORV_FIELD(DetcajaRecord, DESCRIPCION), ORV_FIELD(DetcajaRecord, PVPID),
    ORV_FIELD(DetcajaRecord, ACEPTADO),    ORV_FIELD(DetcajaRecord, RESERVADO1),
    ORV_FIELD(DetcajaRecord, RESERVADO2),  ORV_FIELD(DetcajaRecord, RESERVADO3),
    ORV_FIELD(DetcajaRecord, RESERVADO4),  ORV_FIELD(DetcajaRecord, RESERVADO5),
    ORV_FIELD(DetcajaRecord, RESERVADO6),  ORV_FIELD(DetcajaRecord, RESERVADO7),
    ORV_FIELD(DetcajaRecord, RESERVADO8),  ORV_FIELD(DetcajaRecord, RESERVADO9),
    ORV_FIELD(DetcajaRecord, RESERVADO10), ORV_FIELD(DetcajaRecord, RESERVADO11),
    ORV_FIELD(DetcajaRecord, RESERVADO12), ORV_FIELD(DetcajaRecord, RESERVADO13),
    ORV_FIELD(DetcajaRecord, RESERVADO14), ORV_FIELD(DetcajaRecord, RESERVADO15),
};

// Records of one CONSECUTIVO follow each other in LINEA order: (5, 1), (5, 2), (6, 1). With LINEA
// first, they would be scattered over the key.
constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO"), ascending(fields, "LINEA")};
// LINEA is not part of this key, so several lines of the same VENDEDOR and CONSECUTIVO tie here.
constexpr store::KeyComponent partsVENKEY[] = {ascending(fields, "VENDEDOR"),
                                               ascending(fields, "CONSECUTIVO")};
// The three parts narrow step by step. A search can fix CODIGO alone, or CODIGO with FECHA, but
// fixing only OPERACION leaves the matches spread over the whole key.
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "FECHA"),
                                               ascending(fields, "OPERACION")};
// Despite its name this key starts with FECHA. DESCRIPCION sorts only within one date, so the same
// description on two dates appears in two places.
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "FECHA"), ascending(fields, "DESCRIPCION"),
                                               ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsPREKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "PVPID")};
// OPERACION leads, then CODIGO. ACEPTADO comes last and so divides the records of one OPERACION
// and CODIGO into runs of equal ACEPTADO.
constexpr store::KeyComponent partsACEPKEY[] = {ascending(fields, "OPERACION"), ascending(fields, "CODIGO"),
                                                ascending(fields, "ACEPTADO")};

// No key here is unique, so none by itself promises a single match; a reader that needs one
// particular record has to compare further fields. CONKEY alone also carries `optional`.
constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, duplicates | optional, detcajaFile),
    key("VENKEY", partsVENKEY, duplicates, detcajaFile),
    key("CODKEY", partsCODKEY, duplicates, detcajaFile),
    key("DESKEY", partsDESKEY, duplicates, detcajaFile),
    key("PREKEY", partsPREKEY, duplicates, detcajaFile),
    key("ACEPKEY", partsACEPKEY, duplicates, detcajaFile),
};

} // namespace detcaja
} // namespace

constinit const store::FileDecl detcajaFile{"detcaja",     "DCJ", 168,        detcaja::fields,
                                            detcaja::keys, &DCJ,  sizeof(DCJ)};

const store::KeyDecl& DetcajaRecord::CONKEY = detcaja::keys[0];
const store::KeyDecl& DetcajaRecord::VENKEY = detcaja::keys[1];
const store::KeyDecl& DetcajaRecord::CODKEY = detcaja::keys[2];
const store::KeyDecl& DetcajaRecord::DESKEY = detcaja::keys[3];
const store::KeyDecl& DetcajaRecord::PREKEY = detcaja::keys[4];
const store::KeyDecl& DetcajaRecord::ACEPKEY = detcaja::keys[5];

DetempRecord DTM{};

namespace {
namespace detemp {

// Of these 48 entries, CONSECUTIVO is the only one used by a key. The rest describe the record
// without being searchable through a key.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(DetempRecord, CONSECUTIVO), ORV_FIELD(DetempRecord, RESERVADO1),
    ORV_FIELD(DetempRecord, RESERVADO2),  ORV_FIELD(DetempRecord, RESERVADO3),
    ORV_FIELD(DetempRecord, RESERVADO4),  ORV_FIELD(DetempRecord, RESERVADO5),
    ORV_FIELD(DetempRecord, RESERVADO6),  ORV_FIELD(DetempRecord, RESERVADO7),
    ORV_FIELD(DetempRecord, RESERVADO8),  ORV_FIELD(DetempRecord, RESERVADO9),
    ORV_FIELD(DetempRecord, RESERVADO10), ORV_FIELD(DetempRecord, RESERVADO11),
    ORV_FIELD(DetempRecord, RESERVADO12), ORV_FIELD(DetempRecord, RESERVADO13),
    ORV_FIELD(DetempRecord, RESERVADO14), ORV_FIELD(DetempRecord, RESERVADO15),
    ORV_FIELD(DetempRecord, RESERVADO16), ORV_FIELD(DetempRecord, RESERVADO17),
    ORV_FIELD(DetempRecord, RESERVADO18), ORV_FIELD(DetempRecord, RESERVADO19),
    ORV_FIELD(DetempRecord, RESERVADO20), ORV_FIELD(DetempRecord, RESERVADO21),
    ORV_FIELD(DetempRecord, RESERVADO22), ORV_FIELD(DetempRecord, RESERVADO23),
    ORV_FIELD(DetempRecord, RESERVADO24), ORV_FIELD(DetempRecord, RESERVADO25),
    ORV_FIELD(DetempRecord, RESERVADO26), ORV_FIELD(DetempRecord, RESERVADO27),
    ORV_FIELD(DetempRecord, RESERVADO28), ORV_FIELD(DetempRecord, RESERVADO29),
    ORV_FIELD(DetempRecord, RESERVADO30), ORV_FIELD(DetempRecord, RESERVADO31),
    ORV_FIELD(DetempRecord, RESERVADO32), ORV_FIELD(DetempRecord, RESERVADO33),
    ORV_FIELD(DetempRecord, RESERVADO34), ORV_FIELD(DetempRecord, RESERVADO35),
    ORV_FIELD(DetempRecord, RESERVADO36), ORV_FIELD(DetempRecord, RESERVADO37),
    ORV_FIELD(DetempRecord, RESERVADO38), ORV_FIELD(DetempRecord, RESERVADO39),
    ORV_FIELD(DetempRecord, RESERVADO40), ORV_FIELD(DetempRecord, RESERVADO41),
    ORV_FIELD(DetempRecord, RESERVADO42), ORV_FIELD(DetempRecord, RESERVADO43),
    ORV_FIELD(DetempRecord, RESERVADO44), ORV_FIELD(DetempRecord, RESERVADO45),
    ORV_FIELD(DetempRecord, RESERVADO46), ORV_FIELD(DetempRecord, RESERVADO47),
};

// One part only: records with the same CONSECUTIVO form one block, with no second field to order
// them inside it.
constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO")};

constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, duplicates, detempFile),
};

} // namespace detemp
} // namespace

constinit const store::FileDecl detempFile{"detemp",     "DTM", 313,        detemp::fields,
                                           detemp::keys, &DTM,  sizeof(DTM)};

const store::KeyDecl& DetempRecord::CONKEY = detemp::keys[0];

DetrecRecord DTR{};

namespace {
namespace detrec {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(DetrecRecord, NUMERO),     ORV_FIELD(DetrecRecord, CODIGO),
    ORV_FIELD(DetrecRecord, RESERVADO1), ORV_FIELD(DetrecRecord, RESERVADO2),
    ORV_FIELD(DetrecRecord, RESERVADO3), ORV_FIELD(DetrecRecord, RESERVADO4),
    ORV_FIELD(DetrecRecord, RESERVADO5), ORV_FIELD(DetrecRecord, RESERVADO6),
    ORV_FIELD(DetrecRecord, RESERVADO7), ORV_FIELD(DetrecRecord, RESERVADO8),
    ORV_FIELD(DetrecRecord, RESERVADO9), ORV_FIELD(DetrecRecord, RESERVADO10),
};

// NUMERO and CODIGO have separate keys, not one combined key. Finding a given CODIGO under a given
// NUMERO means locating the NUMERO block and then checking CODIGO record by record.
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};

// Both keys accept duplicates, which lets one NUMERO hold several codes and one CODIGO appear
// under several numbers.
constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, duplicates, detrecFile),
    key("CODKEY", partsCODKEY, duplicates, detrecFile),
};

} // namespace detrec
} // namespace

constinit const store::FileDecl detrecFile{"detrec",     "DTR", 140,        detrec::fields,
                                           detrec::keys, &DTR,  sizeof(DTR)};

const store::KeyDecl& DetrecRecord::NUMKEY = detrec::keys[0];
const store::KeyDecl& DetrecRecord::CODKEY = detrec::keys[1];

FacfisRecord FFC{};

namespace {
namespace facfis {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(FacfisRecord, NUMERO),      ORV_FIELD(FacfisRecord, MES),
    ORV_FIELD(FacfisRecord, FECHA),       ORV_FIELD(FacfisRecord, TIPO),
    ORV_FIELD(FacfisRecord, CLIENTE),     ORV_FIELD(FacfisRecord, PENDIENTE),
    ORV_FIELD(FacfisRecord, RESERVADO1),  ORV_FIELD(FacfisRecord, RESERVADO2),
    ORV_FIELD(FacfisRecord, RESERVADO3),  ORV_FIELD(FacfisRecord, RESERVADO4),
    ORV_FIELD(FacfisRecord, RESERVADO5),  ORV_FIELD(FacfisRecord, RESERVADO6),
    ORV_FIELD(FacfisRecord, RESERVADO7),  ORV_FIELD(FacfisRecord, RESERVADO8),
    ORV_FIELD(FacfisRecord, RESERVADO9),  ORV_FIELD(FacfisRecord, RESERVADO10),
    ORV_FIELD(FacfisRecord, RESERVADO11), ORV_FIELD(FacfisRecord, RESERVADO12),
    ORV_FIELD(FacfisRecord, RESERVADO13), ORV_FIELD(FacfisRecord, RESERVADO14),
    ORV_FIELD(FacfisRecord, RESERVADO15), ORV_FIELD(FacfisRecord, RESERVADO16),
    ORV_FIELD(FacfisRecord, RESERVADO17), ORV_FIELD(FacfisRecord, RESERVADO18),
    ORV_FIELD(FacfisRecord, RESERVADO19), ORV_FIELD(FacfisRecord, RESERVADO20),
    ORV_FIELD(FacfisRecord, RESERVADO21), ORV_FIELD(FacfisRecord, RESERVADO22),
    ORV_FIELD(FacfisRecord, RESERVADO23), ORV_FIELD(FacfisRecord, RESERVADO24),
    ORV_FIELD(FacfisRecord, RESERVADO25), ORV_FIELD(FacfisRecord, RESERVADO26),
};

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
// MES alone, without FECHA: the key gathers the records of one MES value but does not put them in
// date order. FECKEY has the date order.
constexpr store::KeyComponent partsMESKEY[] = {ascending(fields, "MES")};
// NUMERO as second part settles the order inside a date. As NUMKEY declares NUMERO unique, two
// records that satisfy it cannot tie on this key, even though this one is declared with
// duplicates.
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "NUMERO")};
// Shares its first part with FECKEY but sorts by TIPO inside the date, so all records of one TIPO
// on one FECHA are adjacent. Several can tie, because NUMERO is left out.
constexpr store::KeyComponent partsFECTIPOKEY[] = {ascending(fields, "FECHA"), ascending(fields, "TIPO")};
// CLIENTE leads although the name speaks of PENDIENTE. For one CLIENTE the records split into runs
// of equal PENDIENTE, each in NUMERO order; collecting one PENDIENTE value over the whole file
// needs a search per CLIENTE.
constexpr store::KeyComponent partsPENDKEY[] = {ascending(fields, "CLIENTE"), ascending(fields, "PENDIENTE"),
                                                ascending(fields, "NUMERO")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique, facfisFile),
    key("MESKEY", partsMESKEY, duplicates, facfisFile),
    key("FECKEY", partsFECKEY, duplicates, facfisFile),
    key("FECTIPOKEY", partsFECTIPOKEY, duplicates, facfisFile),
    key("PENDKEY", partsPENDKEY, duplicates, facfisFile),
};

} // namespace facfis
} // namespace

constinit const store::FileDecl facfisFile{"facfis",     "FFC", 330,        facfis::fields,
                                           facfis::keys, &FFC,  sizeof(FFC)};

const store::KeyDecl& FacfisRecord::NUMKEY = facfis::keys[0];
const store::KeyDecl& FacfisRecord::MESKEY = facfis::keys[1];
const store::KeyDecl& FacfisRecord::FECKEY = facfis::keys[2];
const store::KeyDecl& FacfisRecord::FECTIPOKEY = facfis::keys[3];
const store::KeyDecl& FacfisRecord::PENDKEY = facfis::keys[4];

FacfisdeRecord FDT{};

namespace {
namespace facfisde {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(FacfisdeRecord, NUMERO),      ORV_FIELD(FacfisdeRecord, CODIGO),
    ORV_FIELD(FacfisdeRecord, FECHA),       ORV_FIELD(FacfisdeRecord, RESERVADO1),
    ORV_FIELD(FacfisdeRecord, RESERVADO2),  ORV_FIELD(FacfisdeRecord, RESERVADO3),
    ORV_FIELD(FacfisdeRecord, RESERVADO4),  ORV_FIELD(FacfisdeRecord, RESERVADO5),
    ORV_FIELD(FacfisdeRecord, RESERVADO6),  ORV_FIELD(FacfisdeRecord, RESERVADO7),
    ORV_FIELD(FacfisdeRecord, RESERVADO8),  ORV_FIELD(FacfisdeRecord, RESERVADO9),
    ORV_FIELD(FacfisdeRecord, RESERVADO10), ORV_FIELD(FacfisdeRecord, RESERVADO11),
};

// Records of one NUMERO lie together in CODIGO order. The pair may repeat, since the key is not
// unique, so one CODIGO can occur twice under the same NUMERO.
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO"), ascending(fields, "CODIGO")};
// NUMERO is not in this key, so records with the same CODIGO on one date tie even when they come
// from different numbers.
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO")};

// This NUMKEY takes duplicates, while facfis::keys declares its NUMKEY unique. The two share a
// name only, so code written for one cannot assume a single match in the other.
constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, duplicates, facfisdeFile),
    key("FECKEY", partsFECKEY, duplicates, facfisdeFile),
};

} // namespace facfisde
} // namespace

constinit const store::FileDecl facfisdeFile{"facfisde",     "FDT", 115,        facfisde::fields,
                                             facfisde::keys, &FDT,  sizeof(FDT)};

const store::KeyDecl& FacfisdeRecord::NUMKEY = facfisde::keys[0];
const store::KeyDecl& FacfisdeRecord::FECKEY = facfisde::keys[1];

FecvenopRecord FVO{};

namespace {
namespace fecvenop {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(FecvenopRecord, FECHA),       ORV_FIELD(FecvenopRecord, VENDEDOR),
    ORV_FIELD(FecvenopRecord, OPERACION),   ORV_FIELD(FecvenopRecord, RESERVADO1),
    ORV_FIELD(FecvenopRecord, RESERVADO2),  ORV_FIELD(FecvenopRecord, RESERVADO3),
    ORV_FIELD(FecvenopRecord, RESERVADO4),  ORV_FIELD(FecvenopRecord, RESERVADO5),
    ORV_FIELD(FecvenopRecord, RESERVADO6),  ORV_FIELD(FecvenopRecord, RESERVADO7),
    ORV_FIELD(FecvenopRecord, RESERVADO8),  ORV_FIELD(FecvenopRecord, RESERVADO9),
    ORV_FIELD(FecvenopRecord, RESERVADO10), ORV_FIELD(FecvenopRecord, RESERVADO11),
    ORV_FIELD(FecvenopRecord, RESERVADO12), ORV_FIELD(FecvenopRecord, RESERVADO13),
    ORV_FIELD(FecvenopRecord, RESERVADO14), ORV_FIELD(FecvenopRecord, RESERVADO15),
    ORV_FIELD(FecvenopRecord, RESERVADO16), ORV_FIELD(FecvenopRecord, RESERVADO17),
    ORV_FIELD(FecvenopRecord, RESERVADO18), ORV_FIELD(FecvenopRecord, RESERVADO19),
    ORV_FIELD(FecvenopRecord, RESERVADO20), ORV_FIELD(FecvenopRecord, RESERVADO21),
    ORV_FIELD(FecvenopRecord, RESERVADO22), ORV_FIELD(FecvenopRecord, RESERVADO23),
    ORV_FIELD(FecvenopRecord, RESERVADO24), ORV_FIELD(FecvenopRecord, RESERVADO25),
};

// With FECHA values 100 and 101 and VENDEDOR values 1 and 2, the order is (100, 1), (100, 2),
// (101, 1), (101, 2), and OPERACION sorts inside each pair.
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "VENDEDOR"),
                                               ascending(fields, "OPERACION")};

// This is the file's only key. It allows duplicates, so the same FECHA, VENDEDOR and OPERACION may
// occur more than once, and a total for one combination has to read every match.
constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, duplicates, fecvenopFile),
};

} // namespace fecvenop
} // namespace

constinit const store::FileDecl fecvenopFile{"fecvenop",     "FVO", 165,        fecvenop::fields,
                                             fecvenop::keys, &FVO,  sizeof(FVO)};

const store::KeyDecl& FecvenopRecord::FECKEY = fecvenop::keys[0];

LibrocliRecord LIB{};

namespace {
namespace librocli {

// There are two date fields, FECHA and FECHAMOV. The keys below differ in which of them they use
// and in which comes first, so swapping the two in a key still compiles but gives a different
// order.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(LibrocliRecord, CODIGO),     ORV_FIELD(LibrocliRecord, FECHA),
    ORV_FIELD(LibrocliRecord, FECHAMOV),   ORV_FIELD(LibrocliRecord, NOMBRE),
    ORV_FIELD(LibrocliRecord, MAESTRO),    ORV_FIELD(LibrocliRecord, OPERACION),
    ORV_FIELD(LibrocliRecord, REFERENCIA), ORV_FIELD(LibrocliRecord, RESERVADO1),
    ORV_FIELD(LibrocliRecord, RESERVADO2), ORV_FIELD(LibrocliRecord, RESERVADO3),
    ORV_FIELD(LibrocliRecord, RESERVADO4), ORV_FIELD(LibrocliRecord, RESERVADO5),
    ORV_FIELD(LibrocliRecord, RESERVADO6), ORV_FIELD(LibrocliRecord, RESERVADO7),
    ORV_FIELD(LibrocliRecord, RESERVADO8), ORV_FIELD(LibrocliRecord, RESERVADO9),
};

// For one CODIGO the records run by FECHA, and FECHAMOV orders those with the same FECHA: (10,
// 12), (10, 15), (11, 11).
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "FECHA"),
                                               ascending(fields, "FECHAMOV")};
constexpr store::KeyComponent partsNOMKEY[] = {ascending(fields, "NOMBRE"), ascending(fields, "FECHA"),
                                               ascending(fields, "FECHAMOV")};
// The date parts are reversed compared with NOMKEY: FECHAMOV comes before FECHA. For one MAESTRO
// and NOMBRE, records (FECHA 10, FECHAMOV 15) and (11, 12) therefore appear in opposite order in
// the two keys.
constexpr store::KeyComponent partsMAEKEY[] = {ascending(fields, "MAESTRO"), ascending(fields, "NOMBRE"),
                                               ascending(fields, "FECHAMOV"), ascending(fields, "FECHA")};
// Runs over the whole file by FECHA, with MAESTRO and NOMBRE only arranging each date. It fits a
// date range across all MAESTRO values, which MAEKEY cannot give in one run.
constexpr store::KeyComponent partsFECDOCKEY[] = {ascending(fields, "FECHA"), ascending(fields, "MAESTRO"),
                                                  ascending(fields, "NOMBRE")};
// The twin of FECDOCKEY with FECHAMOV in front. A record whose two dates differ can sit in a
// different place in each, so a range search must pick the key by the date it means.
constexpr store::KeyComponent partsFECMOVKEY[] = {ascending(fields, "FECHAMOV"), ascending(fields, "MAESTRO"),
                                                  ascending(fields, "NOMBRE")};
// FECHAMOV leads, not OPERACION as the name might suggest. Records of one OPERACION are adjacent
// only within a single FECHAMOV.
constexpr store::KeyComponent partsOPEFECKEY[] = {
    ascending(fields, "FECHAMOV"), ascending(fields, "OPERACION"), ascending(fields, "NOMBRE")};
constexpr store::KeyComponent partsREFKEY[] = {ascending(fields, "REFERENCIA")};

// All seven keys carry the same flags. As none is unique, even CODIGO and REFERENCIA may repeat
// between records.
constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, duplicates | optional, librocliFile),
    key("NOMKEY", partsNOMKEY, duplicates | optional, librocliFile),
    key("MAEKEY", partsMAEKEY, duplicates | optional, librocliFile),
    key("FECDOCKEY", partsFECDOCKEY, duplicates | optional, librocliFile),
    key("FECMOVKEY", partsFECMOVKEY, duplicates | optional, librocliFile),
    key("OPEFECKEY", partsOPEFECKEY, duplicates | optional, librocliFile),
    key("REFKEY", partsREFKEY, duplicates | optional, librocliFile),
};

} // namespace librocli
} // namespace

constinit const store::FileDecl librocliFile{"librocli",     "LIB", 203,        librocli::fields,
                                             librocli::keys, &LIB,  sizeof(LIB)};

// With seven references the index is easy to get wrong: FECDOCKEY is 3, FECMOVKEY 4 and OPEFECKEY
// 5, matching the fourth, fifth and sixth entries, since counting starts at 0.
const store::KeyDecl& LibrocliRecord::CODKEY = librocli::keys[0];
const store::KeyDecl& LibrocliRecord::NOMKEY = librocli::keys[1];
const store::KeyDecl& LibrocliRecord::MAEKEY = librocli::keys[2];
const store::KeyDecl& LibrocliRecord::FECDOCKEY = librocli::keys[3];
const store::KeyDecl& LibrocliRecord::FECMOVKEY = librocli::keys[4];
const store::KeyDecl& LibrocliRecord::OPEFECKEY = librocli::keys[5];
const store::KeyDecl& LibrocliRecord::REFKEY = librocli::keys[6];

MaestrosRecord MAE{};

namespace {
namespace maestros {

// COMENTARIOS is the one memo entry and stands last. Key parts refer to fields by name, so they
// need no edit if entries move.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(MaestrosRecord, CODIGO),      ORV_FIELD(MaestrosRecord, NOMBRE),
    ORV_FIELD(MaestrosRecord, TIPO),        ORV_FIELD(MaestrosRecord, RESERVADO1),
    ORV_FIELD(MaestrosRecord, RESERVADO2),  ORV_FIELD(MaestrosRecord, RESERVADO3),
    ORV_FIELD(MaestrosRecord, RESERVADO4),  ORV_FIELD(MaestrosRecord, RESERVADO5),
    ORV_FIELD(MaestrosRecord, RESERVADO6),  ORV_FIELD(MaestrosRecord, RESERVADO7),
    ORV_FIELD(MaestrosRecord, RESERVADO8),  ORV_FIELD(MaestrosRecord, RESERVADO9),
    ORV_FIELD(MaestrosRecord, RESERVADO10), ORV_FIELD(MaestrosRecord, RESERVADO11),
    ORV_FIELD(MaestrosRecord, RESERVADO12), ORV_FIELD(MaestrosRecord, RESERVADO13),
    ORV_FIELD(MaestrosRecord, RESERVADO14), ORV_FIELD(MaestrosRecord, RESERVADO15),
    ORV_FIELD(MaestrosRecord, RESERVADO16), ORV_FIELD(MaestrosRecord, RESERVADO17),
    ORV_FIELD(MaestrosRecord, RESERVADO18), ORV_FIELD(MaestrosRecord, RESERVADO19),
    ORV_FIELD(MaestrosRecord, RESERVADO20), ORV_MEMO(MaestrosRecord, COMENTARIOS),
};

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsNOMKEY[] = {ascending(fields, "NOMBRE")};
constexpr store::KeyComponent partsTIPOKEY[] = {ascending(fields, "TIPO"), ascending(fields, "NOMBRE")};

// Only CODKEY refuses repeats. CODIGO therefore identifies a record, while NOMBRE may be shared,
// even within one TIPO.
constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, maestrosFile),
    key("NOMKEY", partsNOMKEY, duplicates, maestrosFile),
    key("TIPOKEY", partsTIPOKEY, duplicates, maestrosFile),
};

} // namespace maestros
} // namespace

constinit const store::FileDecl maestrosFile{"maestros",     "MAE", 275,        maestros::fields,
                                             maestros::keys, &MAE,  sizeof(MAE)};

const store::KeyDecl& MaestrosRecord::CODKEY = maestros::keys[0];
const store::KeyDecl& MaestrosRecord::NOMKEY = maestros::keys[1];
const store::KeyDecl& MaestrosRecord::TIPOKEY = maestros::keys[2];

MbancosRecord MBA{};

namespace {
namespace mbancos {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(MbancosRecord, CONSECUTIVO), ORV_FIELD(MbancosRecord, CUENTA),
    ORV_FIELD(MbancosRecord, OPERACION),   ORV_FIELD(MbancosRecord, MESANO),
    ORV_FIELD(MbancosRecord, FECHA),       ORV_FIELD(MbancosRecord, RESERVADO1),
    ORV_FIELD(MbancosRecord, RESERVADO2),  ORV_FIELD(MbancosRecord, RESERVADO3),
    ORV_FIELD(MbancosRecord, RESERVADO4),  ORV_FIELD(MbancosRecord, RESERVADO5),
    ORV_FIELD(MbancosRecord, RESERVADO6),
};

constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO")};
// CONSECUTIVO gives the records of one CUENTA a fixed order. For CUENTA 1 with numbers 4 and 9 and
// CUENTA 2 with number 6, the order is 4, 9, 6.
constexpr store::KeyComponent partsMOVIKEY[] = {ascending(fields, "CUENTA"),
                                                ascending(fields, "CONSECUTIVO")};
// CUENTA is absent, so records of different CUENTA values are mixed within one OPERACION, in
// CONSECUTIVO order.
constexpr store::KeyComponent partsOPERKEY[] = {ascending(fields, "OPERACION"),
                                                ascending(fields, "CONSECUTIVO")};
// MESANO ahead of OPERACION keeps one period of a CUENTA in one block, split by OPERACION and
// dated inside each. CONSECUTIVO is missing, so several records can tie, unlike in MOVIKEY.
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "CUENTA"), ascending(fields, "MESANO"),
                                                  ascending(fields, "OPERACION"), ascending(fields, "FECHA")};
// FECHA orders one CUENTA by date and CONSECUTIVO settles the order within the date. Without
// CONSECUTIVO, records of the same date would tie.
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "CUENTA"), ascending(fields, "FECHA"),
                                               ascending(fields, "CONSECUTIVO")};

constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, unique, mbancosFile),
    key("MOVIKEY", partsMOVIKEY, duplicates, mbancosFile),
    key("OPERKEY", partsOPERKEY, duplicates, mbancosFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, mbancosFile),
    key("FECKEY", partsFECKEY, duplicates, mbancosFile),
};

} // namespace mbancos
} // namespace

constinit const store::FileDecl mbancosFile{"mbancos",     "MBA", 143,        mbancos::fields,
                                            mbancos::keys, &MBA,  sizeof(MBA)};

const store::KeyDecl& MbancosRecord::CONKEY = mbancos::keys[0];
const store::KeyDecl& MbancosRecord::MOVIKEY = mbancos::keys[1];
const store::KeyDecl& MbancosRecord::OPERKEY = mbancos::keys[2];
const store::KeyDecl& MbancosRecord::MESANOKEY = mbancos::keys[3];
const store::KeyDecl& MbancosRecord::FECKEY = mbancos::keys[4];

PedidosRecord PED{};

namespace {
namespace pedidos {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(PedidosRecord, CONSECUTIVO), ORV_FIELD(PedidosRecord, RESERVADO1),
    ORV_FIELD(PedidosRecord, RESERVADO2),  ORV_FIELD(PedidosRecord, RESERVADO3),
    ORV_FIELD(PedidosRecord, RESERVADO4),  ORV_FIELD(PedidosRecord, RESERVADO5),
    ORV_FIELD(PedidosRecord, RESERVADO6),  ORV_FIELD(PedidosRecord, RESERVADO7),
};

constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO")};

// `unique | optional` is the pair of flags that NUMKEY of ajuslib has too; the unique keys of the
// other files here are declared without optional.
constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, unique | optional, pedidosFile),
};

} // namespace pedidos
} // namespace

constinit const store::FileDecl pedidosFile{"pedidos",     "PED", 74,         pedidos::fields,
                                            pedidos::keys, &PED,  sizeof(PED)};

const store::KeyDecl& PedidosRecord::CONKEY = pedidos::keys[0];

// POS is the buffer of postcob. The similar-looking PCB further down belongs to postfac, so check
// the type before using either one.
PostcobRecord POS{};

namespace {
namespace postcob {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(PostcobRecord, CODIGO),      ORV_FIELD(PostcobRecord, DOCUMENTO),
    ORV_FIELD(PostcobRecord, FECHA),       ORV_FIELD(PostcobRecord, HORA),
    ORV_FIELD(PostcobRecord, NUMERO),      ORV_FIELD(PostcobRecord, CHEQUE),
    ORV_FIELD(PostcobRecord, MESANO),      ORV_FIELD(PostcobRecord, RESERVADO1),
    ORV_FIELD(PostcobRecord, RESERVADO2),  ORV_FIELD(PostcobRecord, RESERVADO3),
    ORV_FIELD(PostcobRecord, RESERVADO4),  ORV_FIELD(PostcobRecord, RESERVADO5),
    ORV_FIELD(PostcobRecord, RESERVADO6),  ORV_FIELD(PostcobRecord, RESERVADO7),
    ORV_FIELD(PostcobRecord, RESERVADO8),  ORV_FIELD(PostcobRecord, RESERVADO9),
    ORV_FIELD(PostcobRecord, RESERVADO10), ORV_FIELD(PostcobRecord, RESERVADO11),
};

// HORA as last part orders records with the same CODIGO, DOCUMENTO and FECHA; two with the same
// HORA still tie, which the duplicates flag accepts.
constexpr store::KeyComponent partsDOCKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "DOCUMENTO"),
                                               ascending(fields, "FECHA"), ascending(fields, "HORA")};
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCHEQKEY[] = {ascending(fields, "CHEQUE")};
// MESANO leads, so one period is a single block, arranged by CODIGO and then FECHA. This differs
// from MESANOKEY of mbancos, where CUENTA comes first.
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO"), ascending(fields, "CODIGO"),
                                                  ascending(fields, "FECHA")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO"),
                                               ascending(fields, "DOCUMENTO")};

// NUMKEY is the unique one, although it is the second entry. Do not take the first entry for the
// identifying key.
constexpr store::KeyDecl keys[] = {
    key("DOCKEY", partsDOCKEY, duplicates, postcobFile),
    key("NUMKEY", partsNUMKEY, unique, postcobFile),
    key("CHEQKEY", partsCHEQKEY, duplicates, postcobFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, postcobFile),
    key("FECKEY", partsFECKEY, duplicates, postcobFile),
};

} // namespace postcob
} // namespace

constinit const store::FileDecl postcobFile{"postcob",     "POS", 178,        postcob::fields,
                                            postcob::keys, &POS,  sizeof(POS)};

const store::KeyDecl& PostcobRecord::DOCKEY = postcob::keys[0];
const store::KeyDecl& PostcobRecord::NUMKEY = postcob::keys[1];
const store::KeyDecl& PostcobRecord::CHEQKEY = postcob::keys[2];
const store::KeyDecl& PostcobRecord::MESANOKEY = postcob::keys[3];
const store::KeyDecl& PostcobRecord::FECKEY = postcob::keys[4];

// The prefix string in postfacFile is "PCB" as well. It does not follow from the file name, so
// keep the variable and the string in step when either changes.
PostfacRecord PCB{};

namespace {
namespace postfac {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(PostfacRecord, DOCUMENTO),  ORV_FIELD(PostfacRecord, FECHA),
    ORV_FIELD(PostfacRecord, CODIGO),     ORV_FIELD(PostfacRecord, HORA),
    ORV_FIELD(PostfacRecord, NUMERO),     ORV_FIELD(PostfacRecord, CHEQUE),
    ORV_FIELD(PostfacRecord, MESANO),     ORV_FIELD(PostfacRecord, RESERVADO1),
    ORV_FIELD(PostfacRecord, RESERVADO2), ORV_FIELD(PostfacRecord, RESERVADO3),
    ORV_FIELD(PostfacRecord, RESERVADO4), ORV_FIELD(PostfacRecord, RESERVADO5),
    ORV_FIELD(PostfacRecord, RESERVADO6), ORV_FIELD(PostfacRecord, RESERVADO7),
};

// Unlike DOCKEY of postcob, this one begins with DOCUMENTO, and CODIGO comes third. A search with
// only CODIGO in hand therefore needs CODKEY.
constexpr store::KeyComponent partsDOCKEY[] = {ascending(fields, "DOCUMENTO"), ascending(fields, "FECHA"),
                                               ascending(fields, "CODIGO"), ascending(fields, "HORA")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "DOCUMENTO")};
// Two parts here against three in postcob, whose FECKEY also sorts by DOCUMENTO. Records with
// equal FECHA and CODIGO tie in this one.
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCHEQKEY[] = {ascending(fields, "CHEQUE")};
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO"), ascending(fields, "CODIGO"),
                                                  ascending(fields, "FECHA")};

// CODKEY and FECKEY carry `optional`, the other four do not. NUMKEY sits at index 3 here but at
// index 1 in postcob, so the reference lines cannot be copied between the two files.
constexpr store::KeyDecl keys[] = {
    key("DOCKEY", partsDOCKEY, duplicates, postfacFile),
    key("CODKEY", partsCODKEY, duplicates | optional, postfacFile),
    key("FECKEY", partsFECKEY, duplicates | optional, postfacFile),
    key("NUMKEY", partsNUMKEY, unique, postfacFile),
    key("CHEQKEY", partsCHEQKEY, duplicates, postfacFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, postfacFile),
};

} // namespace postfac
} // namespace

constinit const store::FileDecl postfacFile{"postfac",     "PCB", 144,        postfac::fields,
                                            postfac::keys, &PCB,  sizeof(PCB)};

const store::KeyDecl& PostfacRecord::DOCKEY = postfac::keys[0];
const store::KeyDecl& PostfacRecord::CODKEY = postfac::keys[1];
const store::KeyDecl& PostfacRecord::FECKEY = postfac::keys[2];
const store::KeyDecl& PostfacRecord::NUMKEY = postfac::keys[3];
const store::KeyDecl& PostfacRecord::CHEQKEY = postfac::keys[4];
const store::KeyDecl& PostfacRecord::MESANOKEY = postfac::keys[5];

PreciosRecord PRE{};

namespace {
namespace precios {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(PreciosRecord, CODIGO),     ORV_FIELD(PreciosRecord, ID),
    ORV_FIELD(PreciosRecord, PROVEEDOR),  ORV_FIELD(PreciosRecord, RESERVADO1),
    ORV_FIELD(PreciosRecord, RESERVADO2), ORV_FIELD(PreciosRecord, RESERVADO3),
    ORV_FIELD(PreciosRecord, RESERVADO4), ORV_FIELD(PreciosRecord, RESERVADO5),
    ORV_FIELD(PreciosRecord, RESERVADO6), ORV_FIELD(PreciosRecord, RESERVADO7),
    ORV_FIELD(PreciosRecord, RESERVADO8), ORV_FIELD(PreciosRecord, RESERVADO9),
};

// ID is part of the identity: one CODIGO may have several records, each with a different ID. (7,
// 1) and (7, 2) can coexist, while a second (7, 1) would break the unique rule declared below.
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "ID")};
// ID is not included, so several records of one CODIGO with the same PROVEEDOR tie, and the key
// needs duplicates.
constexpr store::KeyComponent partsPROKEY[] = {ascending(fields, "PROVEEDOR"), ascending(fields, "CODIGO")};

constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, preciosFile),
    key("PROKEY", partsPROKEY, duplicates, preciosFile),
};

} // namespace precios
} // namespace

constinit const store::FileDecl preciosFile{"precios",     "PRE", 69,         precios::fields,
                                            precios::keys, &PRE,  sizeof(PRE)};

const store::KeyDecl& PreciosRecord::CODKEY = precios::keys[0];
const store::KeyDecl& PreciosRecord::PROKEY = precios::keys[1];

ReclamosRecord REC{};

namespace {
namespace reclamos {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(ReclamosRecord, NUMERO),     ORV_FIELD(ReclamosRecord, FACTURA),
    ORV_FIELD(ReclamosRecord, FECHA),      ORV_FIELD(ReclamosRecord, PROVEEDOR),
    ORV_FIELD(ReclamosRecord, PROCESADA),  ORV_FIELD(ReclamosRecord, RESERVADO1),
    ORV_FIELD(ReclamosRecord, RESERVADO2), ORV_FIELD(ReclamosRecord, RESERVADO3),
    ORV_FIELD(ReclamosRecord, RESERVADO4), ORV_FIELD(ReclamosRecord, RESERVADO5),
    ORV_FIELD(ReclamosRecord, RESERVADO6), ORV_FIELD(ReclamosRecord, RESERVADO7),
    ORV_FIELD(ReclamosRecord, RESERVADO8),
};

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsFACKEY[] = {ascending(fields, "FACTURA"), ascending(fields, "FECHA")};
// NUMERO ends the key and is unique through NUMKEY, so the order inside a PROVEEDOR is fully
// determined.
constexpr store::KeyComponent partsPROKEY[] = {ascending(fields, "PROVEEDOR"), ascending(fields, "NUMERO")};
// Built on PROCESADA, although the key is called STATUSKEY. It groups records by that value and
// says nothing about their order inside the group.
constexpr store::KeyComponent partsSTATUSKEY[] = {ascending(fields, "PROCESADA")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique, reclamosFile),
    key("FACKEY", partsFACKEY, duplicates, reclamosFile),
    key("PROKEY", partsPROKEY, duplicates, reclamosFile),
    key("STATUSKEY", partsSTATUSKEY, duplicates, reclamosFile),
};

} // namespace reclamos
} // namespace

constinit const store::FileDecl reclamosFile{"reclamos",     "REC", 132,        reclamos::fields,
                                             reclamos::keys, &REC,  sizeof(REC)};

const store::KeyDecl& ReclamosRecord::NUMKEY = reclamos::keys[0];
const store::KeyDecl& ReclamosRecord::FACKEY = reclamos::keys[1];
const store::KeyDecl& ReclamosRecord::PROKEY = reclamos::keys[2];
const store::KeyDecl& ReclamosRecord::STATUSKEY = reclamos::keys[3];

TagsRecord TAG{};

namespace {
namespace tags {

// NUMERO is the only field described, and the record length given below is 4.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(TagsRecord, NUMERO),
};

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};

// Duplicates are allowed, so the same NUMERO can be stored more than once, and with no other
// declared field such records cannot be told apart by content.
constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, duplicates | optional, tagsFile),
};

} // namespace tags
} // namespace

constinit const store::FileDecl tagsFile{"tags", "TAG", 4, tags::fields, tags::keys, &TAG, sizeof(TAG)};

const store::KeyDecl& TagsRecord::NUMKEY = tags::keys[0];

UsersRecord USR{};

namespace {
namespace users {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(UsersRecord, USERNAME),
    ORV_FIELD(UsersRecord, USERID),
    ORV_FIELD(UsersRecord, RESERVADO1),
    ORV_FIELD(UsersRecord, RESERVADO2),
};

constexpr store::KeyComponent partsNAMEKEY[] = {ascending(fields, "USERNAME")};
constexpr store::KeyComponent partsIDKEY[] = {ascending(fields, "USERID")};

// Neither key is unique, so a lookup by USERNAME or by USERID can return more than one match.
constexpr store::KeyDecl keys[] = {
    key("NAMEKEY", partsNAMEKEY, duplicates, usersFile),
    key("IDKEY", partsIDKEY, duplicates, usersFile),
};

} // namespace users
} // namespace

constinit const store::FileDecl usersFile{"users", "USR", 36, users::fields, users::keys, &USR, sizeof(USR)};

const store::KeyDecl& UsersRecord::NAMEKEY = users::keys[0];
const store::KeyDecl& UsersRecord::IDKEY = users::keys[1];

VchequeRecord VCH{};

namespace {
namespace vcheque {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(VchequeRecord, FECHA),      ORV_FIELD(VchequeRecord, OPERACION),
    ORV_FIELD(VchequeRecord, RESERVADO1), ORV_FIELD(VchequeRecord, RESERVADO2),
    ORV_FIELD(VchequeRecord, RESERVADO3), ORV_FIELD(VchequeRecord, RESERVADO4),
    ORV_FIELD(VchequeRecord, RESERVADO5), ORV_FIELD(VchequeRecord, RESERVADO6),
    ORV_FIELD(VchequeRecord, RESERVADO7),
};

// FECHA and OPERACION form one key rather than two, so uniqueness applies to the pair: the same
// FECHA may occur with several OPERACION values, and the reverse.
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "OPERACION")};

// FECKEY is unique only here and in vtarjeta; the keys of that name in the other files allow
// duplicates.
constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, vchequeFile),
};

} // namespace vcheque
} // namespace

constinit const store::FileDecl vchequeFile{"vcheque",     "VCH", 121,        vcheque::fields,
                                            vcheque::keys, &VCH,  sizeof(VCH)};

const store::KeyDecl& VchequeRecord::FECKEY = vcheque::keys[0];

// VEN belongs to vendedor. The venefec buffer is VEN1, which keeps the two global names distinct.
VendedorRecord VEN{};

namespace {
namespace vendedor {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(VendedorRecord, NUMERO),      ORV_FIELD(VendedorRecord, CLAVE),
    ORV_FIELD(VendedorRecord, RESERVADO1),  ORV_FIELD(VendedorRecord, RESERVADO2),
    ORV_FIELD(VendedorRecord, RESERVADO3),  ORV_FIELD(VendedorRecord, RESERVADO4),
    ORV_FIELD(VendedorRecord, RESERVADO5),  ORV_FIELD(VendedorRecord, RESERVADO6),
    ORV_FIELD(VendedorRecord, RESERVADO7),  ORV_FIELD(VendedorRecord, RESERVADO8),
    ORV_FIELD(VendedorRecord, RESERVADO9),  ORV_FIELD(VendedorRecord, RESERVADO10),
    ORV_FIELD(VendedorRecord, RESERVADO11), ORV_MEMO(VendedorRecord, OBSERVACIONE),
};

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCLAKEY[] = {ascending(fields, "CLAVE")};

// NUMERO and CLAVE must each be unique, so a CLAVE leads to at most one record, and giving two
// records the same CLAVE violates CLAKEY even when their NUMERO values differ.
constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique, vendedorFile),
    key("CLAKEY", partsCLAKEY, unique, vendedorFile),
};

} // namespace vendedor
} // namespace

constinit const store::FileDecl vendedorFile{"vendedor",     "VEN", 84,         vendedor::fields,
                                             vendedor::keys, &VEN,  sizeof(VEN)};

const store::KeyDecl& VendedorRecord::NUMKEY = vendedor::keys[0];
const store::KeyDecl& VendedorRecord::CLAKEY = vendedor::keys[1];

VenefecRecord VEN1{};

namespace {
namespace venefec {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(VenefecRecord, VENDEDOR),    ORV_FIELD(VenefecRecord, FECHA),
    ORV_FIELD(VenefecRecord, RESERVADO1),  ORV_FIELD(VenefecRecord, RESERVADO2),
    ORV_FIELD(VenefecRecord, RESERVADO3),  ORV_FIELD(VenefecRecord, RESERVADO4),
    ORV_FIELD(VenefecRecord, RESERVADO5),  ORV_FIELD(VenefecRecord, RESERVADO6),
    ORV_FIELD(VenefecRecord, RESERVADO7),  ORV_FIELD(VenefecRecord, RESERVADO8),
    ORV_FIELD(VenefecRecord, RESERVADO9),  ORV_FIELD(VenefecRecord, RESERVADO10),
    ORV_FIELD(VenefecRecord, RESERVADO11), ORV_FIELD(VenefecRecord, RESERVADO12),
    ORV_FIELD(VenefecRecord, RESERVADO13), ORV_FIELD(VenefecRecord, RESERVADO14),
    ORV_FIELD(VenefecRecord, RESERVADO15), ORV_FIELD(VenefecRecord, RESERVADO16),
    ORV_FIELD(VenefecRecord, RESERVADO17), ORV_FIELD(VenefecRecord, RESERVADO18),
    ORV_FIELD(VenefecRecord, RESERVADO19), ORV_FIELD(VenefecRecord, RESERVADO20),
    ORV_FIELD(VenefecRecord, RESERVADO21), ORV_FIELD(VenefecRecord, RESERVADO22),
};

constexpr store::KeyComponent partsVENKEY[] = {ascending(fields, "VENDEDOR")};
// FECVEN is the key's full name; it lacks the KEY ending that the other keys have. VENDEDOR sorts
// only inside one date, so VENKEY remains the way to reach one VENDEDOR over all dates.
constexpr store::KeyComponent partsFECVEN[] = {ascending(fields, "FECHA"), ascending(fields, "VENDEDOR")};
// FECHA is also the leading part of FECVEN, so both keys group by date; this one leaves the order
// within a date open.
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA")};

// All three keys allow duplicates, so one VENDEDOR may have several records even for the same
// FECHA.
constexpr store::KeyDecl keys[] = {
    key("VENKEY", partsVENKEY, duplicates | optional, venefecFile),
    key("FECVEN", partsFECVEN, duplicates | optional, venefecFile),
    key("FECKEY", partsFECKEY, duplicates | optional, venefecFile),
};

} // namespace venefec
} // namespace

// The text "VEN1" and the address &VEN1 are separate arguments; "VEN" here would still compile but
// repeat the prefix of vendedor.
constinit const store::FileDecl venefecFile{"venefec",     "VEN1", 63,          venefec::fields,
                                            venefec::keys, &VEN1,  sizeof(VEN1)};

const store::KeyDecl& VenefecRecord::VENKEY = venefec::keys[0];
const store::KeyDecl& VenefecRecord::FECVEN = venefec::keys[1];
const store::KeyDecl& VenefecRecord::FECKEY = venefec::keys[2];

VtarjetaRecord VTJ{};

namespace {
namespace vtarjeta {

// The names match those in vcheque plus one more RESERVADO entry, but the layouts are not
// interchangeable: the declared lengths are 102 here and 121 there.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(VtarjetaRecord, FECHA),      ORV_FIELD(VtarjetaRecord, OPERACION),
    ORV_FIELD(VtarjetaRecord, RESERVADO1), ORV_FIELD(VtarjetaRecord, RESERVADO2),
    ORV_FIELD(VtarjetaRecord, RESERVADO3), ORV_FIELD(VtarjetaRecord, RESERVADO4),
    ORV_FIELD(VtarjetaRecord, RESERVADO5), ORV_FIELD(VtarjetaRecord, RESERVADO6),
    ORV_FIELD(VtarjetaRecord, RESERVADO7), ORV_FIELD(VtarjetaRecord, RESERVADO8),
};

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "OPERACION")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, vtarjetaFile),
};

} // namespace vtarjeta
} // namespace

constinit const store::FileDecl vtarjetaFile{"vtarjeta",     "VTJ", 102,        vtarjeta::fields,
                                             vtarjeta::keys, &VTJ,  sizeof(VTJ)};

// Binding the reference copies nothing: this member and vtarjeta::keys[0] are the same object. The
// table has static storage, so the reference stays valid for the whole run of the program.
const store::KeyDecl& VtarjetaRecord::FECKEY = vtarjeta::keys[0];

} // namespace orv::data
