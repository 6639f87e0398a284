#pragma once
// Record buffer of the file `cierres` (prefix CIE): one record per business day whose cash count
// was accepted. A day is closed exactly when its record exists; the record is added in the same
// transaction that writes the count into the day's `cuadreve` record, and its unique key makes
// a second acceptance of the day fail with 40 whichever station tries it.

#include "data/record.h"

namespace orv::data {

#define ORV_CIERRES_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(FECHA, 0, std::int32_t) /* the business day whose count was accepted */                            \
    FIELD(HORA, 4, std::int32_t)  /* time of day of the acceptance */

#pragma pack(push, 1)
struct CierresRecord {
    ORV_RECORD_MEMBERS(ORV_CIERRES_FIELDS)

    static const store::KeyDecl& FECKEY; // FECHA; unique
};
#pragma pack(pop)

ORV_CHECK_RECORD(CierresRecord, ORV_CIERRES_FIELDS, 8)

extern CierresRecord CIE;
extern const store::FileDecl cierresFile;
template <> struct RecordFile<CierresRecord> { static constexpr const store::FileDecl& file = cierresFile; };

} // namespace orv::data
