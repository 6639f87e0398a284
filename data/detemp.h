/*
 * Lays out a packed 313-byte record from one field list and declares the buffer DTM and the
 * descriptor detempFile that detemp.cpp defines. The struct, the record check and the field table
 * in detemp.cpp are all given the same list, ORV_DETEMP_FIELDS. Its offsets are written out by
 * hand, so changing one width means rewriting the offsets after it and keeping the total, which is
 * stated again in the check and in detemp.cpp.
 */
#pragma once
// Record buffer of the file `detemp` (prefix DTM), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

// An entry gives a name, a byte offset and a type, and whoever uses the list supplies the macro
// applied to it; MEMO is a second such macro, with no entry in this list. The offsets leave no
// gaps: 4 bytes of number and 27 texts of 7 bytes reach 4 + 189 = 193, where 20 texts of 6 bytes
// begin, ending at 313. Notes inside the list must be block comments, since a line comment would
// swallow the continued lines after it.
#define ORV_DETEMP_FIELDS(FIELD, MEMO)                                                                       \
    FIELD(CONSECUTIVO, 0, std::int32_t) /* running number */                                                 \
    FIELD(RESERVADO1, 4, Str<7>)                                                                             \
    FIELD(RESERVADO2, 11, Str<7>)                                                                            \
    FIELD(RESERVADO3, 18, Str<7>)                                                                            \
    FIELD(RESERVADO4, 25, Str<7>)                                                                            \
    FIELD(RESERVADO5, 32, Str<7>)                                                                            \
    FIELD(RESERVADO6, 39, Str<7>)                                                                            \
    FIELD(RESERVADO7, 46, Str<7>)                                                                            \
    FIELD(RESERVADO8, 53, Str<7>)                                                                            \
    FIELD(RESERVADO9, 60, Str<7>)                                                                            \
    FIELD(RESERVADO10, 67, Str<7>)                                                                           \
    FIELD(RESERVADO11, 74, Str<7>)                                                                           \
    FIELD(RESERVADO12, 81, Str<7>)                                                                           \
    FIELD(RESERVADO13, 88, Str<7>)                                                                           \
    FIELD(RESERVADO14, 95, Str<7>)                                                                           \
    FIELD(RESERVADO15, 102, Str<7>)                                                                          \
    FIELD(RESERVADO16, 109, Str<7>)                                                                          \
    FIELD(RESERVADO17, 116, Str<7>)                                                                          \
    FIELD(RESERVADO18, 123, Str<7>)                                                                          \
    FIELD(RESERVADO19, 130, Str<7>)                                                                          \
    FIELD(RESERVADO20, 137, Str<7>)                                                                          \
    FIELD(RESERVADO21, 144, Str<7>)                                                                          \
    FIELD(RESERVADO22, 151, Str<7>)                                                                          \
    FIELD(RESERVADO23, 158, Str<7>)                                                                          \
    FIELD(RESERVADO24, 165, Str<7>)                                                                          \
    FIELD(RESERVADO25, 172, Str<7>)                                                                          \
    FIELD(RESERVADO26, 179, Str<7>)                                                                          \
    FIELD(RESERVADO27, 186, Str<7>)                                                                          \
    FIELD(RESERVADO28, 193, Str<6>)                                                                          \
    FIELD(RESERVADO29, 199, Str<6>)                                                                          \
    FIELD(RESERVADO30, 205, Str<6>)                                                                          \
    FIELD(RESERVADO31, 211, Str<6>)                                                                          \
    FIELD(RESERVADO32, 217, Str<6>)                                                                          \
    FIELD(RESERVADO33, 223, Str<6>)                                                                          \
    FIELD(RESERVADO34, 229, Str<6>)                                                                          \
    FIELD(RESERVADO35, 235, Str<6>)                                                                          \
    FIELD(RESERVADO36, 241, Str<6>)                                                                          \
    FIELD(RESERVADO37, 247, Str<6>)                                                                          \
    FIELD(RESERVADO38, 253, Str<6>)                                                                          \
    FIELD(RESERVADO39, 259, Str<6>)                                                                          \
    FIELD(RESERVADO40, 265, Str<6>)                                                                          \
    FIELD(RESERVADO41, 271, Str<6>)                                                                          \
    FIELD(RESERVADO42, 277, Str<6>)                                                                          \
    FIELD(RESERVADO43, 283, Str<6>)                                                                          \
    FIELD(RESERVADO44, 289, Str<6>)                                                                          \
    FIELD(RESERVADO45, 295, Str<6>)                                                                          \
    FIELD(RESERVADO46, 301, Str<6>)                                                                          \
    FIELD(RESERVADO47, 307, Str<6>)

#pragma pack(push, 1)
// One-byte packing matters even though CONSECUTIVO sits at offset 0: with the usual 4-byte
// alignment of std::int32_t the struct would be rounded up from 313 to 316 bytes, and sizeof(DTM)
// in detemp.cpp would no longer equal the declared length.
struct DetempRecord {
    // The data members come from the list, so a field is added or resized there and not in the
    // struct. The static reference below takes no room in the record, because static members are
    // not part of an object.
    ORV_RECORD_MEMBERS(ORV_DETEMP_FIELDS)

    static const store::KeyDecl& CONKEY; // CONSECUTIVO; duplicates
};
#pragma pack(pop)

// 313 is the end of the last entry, RESERVADO47 at 307 plus 6 bytes, and has to agree with the
// length given to detempFile.
ORV_CHECK_RECORD(DetempRecord, ORV_DETEMP_FIELDS, 313)

extern DetempRecord DTM;
// The extern serves two needs: a const at namespace scope would otherwise be local to its source
// file, and the key table in detemp.cpp names detempFile before the line that defines it.
extern const store::FileDecl detempFile;

} // namespace orv::data
