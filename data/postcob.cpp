/*
 * Describes the `postcob` record for the store. The field table feeds the key components, these
 * feed the keys, and the file declaration joins fields and keys to the buffer POS. Names such as
 * `fields` and `keys` recur in the other record sources without clashing, since the unnamed
 * namespace keeps them local.
 */
#include "data/postcob.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

PostcobRecord POS{};

namespace {

ORV_FIELD_TABLE(PostcobRecord, ORV_POSTCOB_FIELDS);

// CODIGO leads, so the documents of one code stand together, and date and time order repeated
// entries of one document.
constexpr store::KeyComponent partsDOCKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "DOCUMENTO"),
                                               ascending(fields, "FECHA"), ascending(fields, "HORA")};
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCHEQKEY[] = {ascending(fields, "CHEQUE")};
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO"), ascending(fields, "CODIGO"),
                                                  ascending(fields, "FECHA")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO"),
                                               ascending(fields, "DOCUMENTO")};

constexpr store::KeyDecl keys[] = {
    key("DOCKEY", partsDOCKEY, duplicates, postcobFile),
    key("NUMKEY", partsNUMKEY, unique, postcobFile),
    key("CHEQKEY", partsCHEQKEY, duplicates, postcobFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, postcobFile),
    key("FECKEY", partsFECKEY, duplicates, postcobFile),
};

} // namespace

// 178 is 47 bytes of key fields, ten fillers of 12 and one of 11.
constinit const store::FileDecl postcobFile{"postcob", "POS", 178, fields, keys, &POS, sizeof(POS)};

const store::KeyDecl& PostcobRecord::DOCKEY = keys[0];
const store::KeyDecl& PostcobRecord::NUMKEY = keys[1];
const store::KeyDecl& PostcobRecord::CHEQKEY = keys[2];
const store::KeyDecl& PostcobRecord::MESANOKEY = keys[3];
const store::KeyDecl& PostcobRecord::FECKEY = keys[4];

} // namespace orv::data
