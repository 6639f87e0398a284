/*
 * Defines the record buffers and the static declarations through which the store tests reach three
 * tables. Field lists give each column's place in a packed struct, key lists pick fields by their
 * index, and each file declaration ties both to a global buffer. Three declarations share one
 * label and one buffer but differ in layout or keys, so a test can create the table under one and
 * open it under another. nameFiles() has to run before the files are opened, since it gives them
 * their database.
 */
#include "sample_files.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace orv::store::testing {

SampleBuffer sample;
Line line;
Counter counter;

namespace {

// Indexes into the field list below, used by the key components, so both must keep the same order.
// OBSERVA, at index 11, has no name here because no key uses it.
enum SampleField : std::uint16_t {
    CODIGO,
    NOMBRE,
    NOTA,
    FLAG,
    CANTIDAD,
    FECHA,
    PRECIO,
    TASA,
    ENTERO,
    DIAS,
    MONTOS
};

// Only the decimal places of PRECIO vary. Its 11 digits and sign fill 6 bytes either way, so both
// layouts fit the same buffer. OBSERVA starts at sizeof(Sample) because the memo follows the
// packed record without padding.
constexpr std::array<FieldDecl, 12> sampleFieldsWith(std::uint8_t precioPlaces) {
    return {{
        {"CODIGO", offsetof(Sample, CODIGO), FieldType::String, 12},
        {"NOMBRE", offsetof(Sample, NOMBRE), FieldType::String, 20},
        {"NOTA", offsetof(Sample, NOTA), FieldType::CString, 10},
        {"FLAG", offsetof(Sample, FLAG), FieldType::Byte, 1},
        {"CANTIDAD", offsetof(Sample, CANTIDAD), FieldType::Short, 2},
        {"FECHA", offsetof(Sample, FECHA), FieldType::Long, 4},
        {"PRECIO", offsetof(Sample, PRECIO), FieldType::Decimal, 6, 11, precioPlaces},
        {"TASA", offsetof(Sample, TASA), FieldType::Decimal, 4, 7, 4},
        {"ENTERO", offsetof(Sample, ENTERO), FieldType::Decimal, 6, 11, 0},
        {"DIAS", offsetof(Sample, DIAS), FieldType::Long, 4, 0, 0, 32},
        {"MONTOS", offsetof(Sample, MONTOS), FieldType::Decimal, 6, 11, 0, 32},
        {"OBSERVA", sizeof(Sample), FieldType::Memo, 64},
    }};
}

constexpr auto sampleFields = sampleFieldsWith(2);
constexpr auto olderSampleFields = sampleFieldsWith(3);

constexpr KeyComponent byCodigo[] = {{CODIGO}};
constexpr KeyComponent byNombre[] = {{NOMBRE}};
// FLAG ascends and PRECIO descends within it: (1, 9.00) comes before (1, 5.00), and both before
// (2, 7.00).
constexpr KeyComponent byFlagThenPrecioDown[] = {{FLAG}, {PRECIO, true}};
constexpr KeyComponent byFecha[] = {{FECHA}};
constexpr KeyComponent mixed[] = {{CANTIDAD}, {TASA}, {ENTERO, true}, {NOTA}};

// NOMKEY and EXACTKEY use the same field and differ only in the flag for ignoring case: "abc" and
// "ABC" are equal in the first and distinct in the second. FECKEY leaves out records whose FECHA
// is zero.
const KeyDecl sampleKeys[] = {
    {"CODKEY", byCodigo, true, true, false, &sampleFile},
    {"NOMKEY", byNombre, false, true, false, &sampleFile},
    {"PRECIOKEY", byFlagThenPrecioDown, false, true, false, &sampleFile},
    {"FECKEY", byFecha, false, true, true, &sampleFile},
    {"MIXKEY", mixed, false, true, false, &sampleFile},
    {"EXACTKEY", byNombre, false, false, false, &sampleFile},
};

// Each key points back to its file, so the same keys are listed again for this declaration instead
// of being shared.
const KeyDecl olderSampleKeys[] = {
    {"CODKEY", byCodigo, true, true, false, &sampleOtherLayout},
    {"NOMKEY", byNombre, false, true, false, &sampleOtherLayout},
    {"PRECIOKEY", byFlagThenPrecioDown, false, true, false, &sampleOtherLayout},
    {"FECKEY", byFecha, false, true, true, &sampleOtherLayout},
    {"MIXKEY", mixed, false, true, false, &sampleOtherLayout},
    {"EXACTKEY", byNombre, false, false, false, &sampleOtherLayout},
};

// Lacks EXACTKEY, so opening a table created from sampleFile through this list gives 46.
const KeyDecl fewerSampleKeys[] = {
    {"CODKEY", byCodigo, true, true, false, &sampleOtherKeys},
    {"NOMKEY", byNombre, false, true, false, &sampleOtherKeys},
    {"PRECIOKEY", byFlagThenPrecioDown, false, true, false, &sampleOtherKeys},
    {"FECKEY", byFecha, false, true, true, &sampleOtherKeys},
    {"MIXKEY", mixed, false, true, false, &sampleOtherKeys},
};

constexpr FieldDecl lineFields[] = {
    {"SERIE", offsetof(Line, SERIE), FieldType::Long, 4},
    {"LINEA", offsetof(Line, LINEA), FieldType::Short, 2},
    {"CODIGO", offsetof(Line, CODIGO), FieldType::String, 12},
};
// Indexes into lineFields: SERIE first, then LINEA within it.
constexpr KeyComponent bySerieLinea[] = {{0}, {1}};
const KeyDecl lineKeys[] = {{"SERKEY", bySerieLinea, true, true, false, &lineFile}};

constexpr FieldDecl counterFields[] = {
    {"ID", offsetof(Counter, ID), FieldType::Byte, 1},
    {"TOTAL", offsetof(Counter, TOTAL), FieldType::Long, 4},
    {"LINEAS", offsetof(Counter, LINEAS), FieldType::Long, 4},
};

} // namespace

// The record size leaves the memo out and the buffer size includes it; files without a memo give
// the same size twice. As all three `muestra` declarations use `sample`, a read through one
// overwrites what another placed there.
const FileDecl sampleFile = {"muestra",  "MUE",   sizeof(Sample),      sampleFields,
                             sampleKeys, &sample, sizeof(SampleBuffer)};
const FileDecl sampleOtherLayout = {"muestra",       "MUE",   sizeof(Sample),      olderSampleFields,
                                    olderSampleKeys, &sample, sizeof(SampleBuffer)};
const FileDecl sampleOtherKeys = {"muestra",       "MUE",   sizeof(Sample),      sampleFields,
                                  fewerSampleKeys, &sample, sizeof(SampleBuffer)};
const FileDecl lineFile = {"detalle", "DET", sizeof(Line), lineFields, lineKeys, &line, sizeof(Line)};
// With no keys, its records are reached by position or in physical order only.
const FileDecl counterFile = {"cuenta", "CTA", sizeof(Counter), counterFields, {}, &counter, sizeof(Counter)};

const KeyDecl& sampleKey(const char* name) {
    for (const KeyDecl& key : sampleKeys) {
        if (std::strcmp(key.name, name) == 0)
            return key;
    }
    // A name that matches no key, compared with case, gives CODKEY.
    return sampleKeys[0];
}

const KeyDecl& lineKey() {
    return lineKeys[0];
}

// The three `muestra` declarations get the same name: for "/tmp/t" it is
// "/tmp/t/orvanel.db\!muestra".
void nameFiles(const QString& directory) {
    const QString database = databasePath(directory);
    for (const FileDecl* file : {&sampleFile, &sampleOtherLayout, &sampleOtherKeys, &lineFile, &counterFile})
        setFileName(*file, recordFileName(database, QString::fromUtf8(file->label)));
}

} // namespace orv::store::testing
