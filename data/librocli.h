#pragma once
// Record buffer of the file `librocli` (prefix LIB), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_LIBROCLI_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(CODIGO, 0, Str<10>)          /* code */                                                            \
    FIELD(FECHA, 10, std::int32_t)     /* date */                                                            \
    FIELD(FECHAMOV, 14, std::int32_t)  /* date of the movement */                                            \
    FIELD(NOMBRE, 18, Str<40>)         /* name */                                                            \
    FIELD(MAESTRO, 58, Str<10>)        /* master record code */                                              \
    FIELD(OPERACION, 68, std::int32_t) /* operation number */                                                \
    FIELD(REFERENCIA, 72, Str<40>)     /* reference */                                                       \
    FIELD(RESERVADO1, 112, Str<11>)                                                                          \
    FIELD(RESERVADO2, 123, Str<10>)                                                                          \
    FIELD(RESERVADO3, 133, Str<10>)                                                                          \
    FIELD(RESERVADO4, 143, Str<10>)                                                                          \
    FIELD(RESERVADO5, 153, Str<10>)                                                                          \
    FIELD(RESERVADO6, 163, Str<10>)                                                                          \
    FIELD(RESERVADO7, 173, Str<10>)                                                                          \
    FIELD(RESERVADO8, 183, Str<10>)                                                                          \
    FIELD(RESERVADO9, 193, Str<10>)

#pragma pack(push, 1)
struct LibrocliRecord {
    ORV_RECORD_MEMBERS(ORV_LIBROCLI_FIELDS)

    static const store::KeyDecl& CODKEY;    // CODIGO, FECHA, FECHAMOV; duplicates, optional
    static const store::KeyDecl& NOMKEY;    // NOMBRE, FECHA, FECHAMOV; duplicates, optional
    static const store::KeyDecl& MAEKEY;    // MAESTRO, NOMBRE, FECHAMOV, FECHA; duplicates, optional
    static const store::KeyDecl& FECDOCKEY; // FECHA, MAESTRO, NOMBRE; duplicates, optional
    static const store::KeyDecl& FECMOVKEY; // FECHAMOV, MAESTRO, NOMBRE; duplicates, optional
    static const store::KeyDecl& OPEFECKEY; // FECHAMOV, OPERACION, NOMBRE; duplicates, optional
    static const store::KeyDecl& REFKEY;    // REFERENCIA; duplicates, optional
};
#pragma pack(pop)

ORV_CHECK_RECORD(LibrocliRecord, ORV_LIBROCLI_FIELDS, 203)

extern LibrocliRecord LIB;
extern const store::FileDecl librocliFile;

} // namespace orv::data
