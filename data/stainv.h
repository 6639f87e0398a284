#pragma once
// Record buffer of the file `stainv` (prefix STA): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct StainvRecord {
    Str<12> CODIGO;                 // product code
    Str<17> MESANO;                 // month and year (text)
    std::int32_t UNIVENDIA[32];     // units sold per day of the month (element 1..31 = day)
    Packed<11, 0> BSVENDIA[32];     // sales amount per day of the month
    Packed<11, 0> CTODIA[32];       // cost of sales per day of the month
    std::int32_t UNIVENMES;         // units sold in the month
    Packed<11, 2> BSVENMES;         // sales amount of the month
    Packed<11, 2> CTOMES;           // cost of sales of the month
    Str<40> DESCRIPCION;            // product description
    std::int32_t COMPRAUNIDIA[32];  // units bought per day of the month
    Packed<11, 0> COMPRABSDIA[32];  // purchase amount per day of the month
    std::int32_t COMPRAUNIMES;      // units bought in the month
    Packed<11, 2> COMPRABSMES;      // purchase amount of the month
    std::int32_t FECHA;             // date of the last update
    Packed<11, 2> RENTABILIDAD;     // profitability of the month
    Str<6> MES;                     // month as text
    std::int32_t EXISTENCIAINI[32]; // stock at the start of each day
    std::int32_t EXISTENCIAFIN[32]; // stock at the end of each day

    static const store::KeyDecl& MESANOKEY;    // MESANO; unique
    static const store::KeyDecl& RENTAKEY;     // MES, RENTABILIDAD descending; duplicates
    static const store::KeyDecl& COMPRABSKEY;  // MES, COMPRABSMES descending; duplicates
    static const store::KeyDecl& COMPRAUNIKEY; // MES, COMPRAUNIMES descending; duplicates
    static const store::KeyDecl& BSVENMESKEY;  // MES, BSVENMES descending; duplicates
    static const store::KeyDecl& UNIVENMESKEY; // MES, UNIVENMES descending; duplicates
    static const store::KeyDecl& CODKEY;       // MES, CODIGO; unique
    static const store::KeyDecl& DESKEY;       // MES, DESCRIPCION; duplicates
};
#pragma pack(pop)

static_assert(offsetof(StainvRecord, CODIGO) == 0);
static_assert(offsetof(StainvRecord, MESANO) == 12);
static_assert(offsetof(StainvRecord, UNIVENDIA) == 29);
static_assert(offsetof(StainvRecord, BSVENDIA) == 157);
static_assert(offsetof(StainvRecord, CTODIA) == 349);
static_assert(offsetof(StainvRecord, UNIVENMES) == 541);
static_assert(offsetof(StainvRecord, BSVENMES) == 545);
static_assert(offsetof(StainvRecord, CTOMES) == 551);
static_assert(offsetof(StainvRecord, DESCRIPCION) == 557);
static_assert(offsetof(StainvRecord, COMPRAUNIDIA) == 597);
static_assert(offsetof(StainvRecord, COMPRABSDIA) == 725);
static_assert(offsetof(StainvRecord, COMPRAUNIMES) == 917);
static_assert(offsetof(StainvRecord, COMPRABSMES) == 921);
static_assert(offsetof(StainvRecord, FECHA) == 927);
static_assert(offsetof(StainvRecord, RENTABILIDAD) == 931);
static_assert(offsetof(StainvRecord, MES) == 937);
static_assert(offsetof(StainvRecord, EXISTENCIAINI) == 943);
static_assert(offsetof(StainvRecord, EXISTENCIAFIN) == 1071);
static_assert(sizeof(StainvRecord) == 1199);

extern StainvRecord STA;
extern const store::FileDecl stainvFile;
template <> struct RecordFile<StainvRecord> { static constexpr const store::FileDecl& file = stainvFile; };

} // namespace orv::data
