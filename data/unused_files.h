/*
 * Fixes the byte layout of a set of data file records and declares, for each one, a global record
 * buffer and a file declaration. The structs are packed to single bytes, so fields follow one
 * another without gaps, and their key references are static members that take no room in the
 * record. The assertions after the structs check every offset and size at compile time, so a
 * layout that drifts stops the build instead of shifting data. The extern pairs at the end are how
 * other code reaches a file: the buffer holds one record and the FileDecl describes the file.
 */
#pragma once
// Record buffers of the files that are declared, named and registered for upgrade but whose records
// no procedure reads or writes. Only their keys are fixed; the key fields are typed as their names
// say, and blank text fields (RESERVADO1, ...) make up the rest of each record, so the record size
// and the number of fields are the declared ones.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)

// The named fields take 28 of the 77 bytes and leave 49, which three blank fields share as evenly
// as possible: 49 = 3 * 16 + 1, so the first gets 17 and the others 16. The other records that
// have blank fields split their remainder the same way, wider fields first.
struct AjuslibRecord {
    std::int32_t NUMERO; // number
    std::int32_t FECHA;  // date
    Str<20> QUIEN;       // who made it
    // Filler counts both as bytes and as fields. Cutting an integer of 4 bytes out of RESERVADO1
    // would keep the 77 bytes but turn six fields into seven, so the declared field count would no
    // longer match.
    Str<17> RESERVADO1;
    Str<16> RESERVADO2;
    Str<16> RESERVADO3;

    // Static members live outside the record, so adding or removing a key changes no offset and no
    // sizeof. Each one needs a definition outside the struct that binds it to a KeyDecl, and a
    // reference cannot be bound again later.
    static const store::KeyDecl& NUMKEY;   // NUMERO; unique, optional
    static const store::KeyDecl& FECKEY;   // FECHA, NUMERO; duplicates, optional
    // The key order is the reverse of the record order, where FECHA at offset 4 comes before QUIEN
    // at 8. The key therefore cannot be taken as one run of bytes from the buffer.
    static const store::KeyDecl& QUIENKEY; // QUIEN, FECHA; duplicates, optional
};

struct ArchivosRecord {
    Str<20> PROGRAMA;    // program name
    std::int32_t NUMERO; // number
    Str<14> RESERVADO1;
    Str<14> RESERVADO2;
    // sizeof(ArchivosRecord) takes in these 1024 bytes and gives 1076, while the fixed record ends
    // at offset 52. Code that wants the fixed length must use the offset of this field, not
    // sizeof.
    Str<1024> OBSERVACIONE; // memo, after the fixed record

    static const store::KeyDecl& PROGKEY; // PROGRAMA; duplicates
    // Key names are scoped by their record. This NUMKEY has nothing to do with
    // AjuslibRecord::NUMKEY, so the record name has to be written out wherever a key is passed on.
    static const store::KeyDecl& NUMKEY;  // NUMERO; unique
};

// With text fields only, nothing here needs alignment, and the struct would have the same layout
// without packing. That changes as soon as an integer field is added.
struct BancosRecord {
    Str<12> CUENTA; // bank account
    // Ten bytes wide here, while the CODIGO of records that hold a product code has 12. The shared
    // name does not make the fields interchangeable, and moving a value of 12 characters into this
    // one would lose two.
    Str<10> CODIGO; // code
    Str<11> RESERVADO1;
    Str<11> RESERVADO2;
    Str<11> RESERVADO3;
    Str<11> RESERVADO4;

    static const store::KeyDecl& CUEKEY; // CUENTA; unique
    static const store::KeyDecl& CODKEY; // CODIGO; unique
};

// The four named fields end at offset 70, and the remaining 222 bytes are spread over 22 blank
// fields: 2 of 11 and 20 of 10.
struct ClientesRecord {
    Str<10> CODIGO;    // code
    Str<40> NOMBRE;    // name
    // It has the same width as CODIGO, so the code of another record in this file fits whole. The
    // two widths must change together.
    Str<10> PERTENECE; // code of the customer it belongs to
    Str<10> TIPO;      // kind
    Str<11> RESERVADO1;
    Str<11> RESERVADO2;
    Str<10> RESERVADO3;
    Str<10> RESERVADO4;
    Str<10> RESERVADO5;
    Str<10> RESERVADO6;
    Str<10> RESERVADO7;
    Str<10> RESERVADO8;
    Str<10> RESERVADO9;
    Str<10> RESERVADO10;
    Str<10> RESERVADO11;
    Str<10> RESERVADO12;
    Str<10> RESERVADO13;
    Str<10> RESERVADO14;
    Str<10> RESERVADO15;
    Str<10> RESERVADO16;
    Str<10> RESERVADO17;
    Str<10> RESERVADO18;
    Str<10> RESERVADO19;
    Str<10> RESERVADO20;
    Str<10> RESERVADO21;
    Str<10> RESERVADO22;

    static const store::KeyDecl& CODKEY;   // CODIGO; unique
    static const store::KeyDecl& NOMKEY;   // NOMBRE; duplicates
    // Leading with PERTENECE puts the customers that belong to the same code next to each other,
    // sorted by NOMBRE within that group. Two with the same owner and name tie, which is why
    // duplicates have to be allowed.
    static const store::KeyDecl& PERTEKEY; // PERTENECE, NOMBRE; duplicates
    static const store::KeyDecl& TIPOKEY;  // TIPO, NOMBRE; duplicates
};

// Integers of one, two and four bytes are mixed with text here, so several fields start at odd
// offsets. Copy such a field to a local variable before passing its address to code that expects
// an aligned integer.
struct DetcajaRecord {
    std::int32_t CONSECUTIVO; // running number
    std::int16_t LINEA;       // line number
    // One unsigned byte holds 0 to 255. A wider number is cut when assigned, so 300 would be
    // stored as 44. VendedorRecord::NUMERO has four bytes, so check the range before copying from
    // there.
    std::uint8_t VENDEDOR;    // salesperson number
    Str<12> CODIGO;           // product code
    std::int32_t FECHA;       // date
    std::int32_t OPERACION;   // operation number
    Str<40> DESCRIPCION;      // product description
    // Same type as PreciosRecord::ID, so a value passes between the two without narrowing.
    // Widening one of them means widening the other.
    std::int16_t PVPID;       // price identifier
    std::uint8_t ACEPTADO;    // accepted (flag)
    Str<7> RESERVADO1;
    Str<7> RESERVADO2;
    Str<7> RESERVADO3;
    Str<7> RESERVADO4;
    Str<7> RESERVADO5;
    Str<7> RESERVADO6;
    Str<7> RESERVADO7;
    Str<7> RESERVADO8;
    Str<6> RESERVADO9;
    Str<6> RESERVADO10;
    Str<6> RESERVADO11;
    Str<6> RESERVADO12;
    Str<6> RESERVADO13;
    Str<6> RESERVADO14;
    Str<6> RESERVADO15;

    // Duplicates are allowed even on the pair, so CONSECUTIVO plus LINEA is no proof that a single
    // record was found. Code that looks for one line has to check further fields or be ready for
    // several matches.
    static const store::KeyDecl& CONKEY;  // CONSECUTIVO, LINEA; duplicates, optional
    static const store::KeyDecl& VENKEY;  // VENDEDOR, CONSECUTIVO; duplicates
    static const store::KeyDecl& CODKEY;  // CODIGO, FECHA, OPERACION; duplicates
    // DESCRIPCION comes before OPERACION in the key but after it in the record, at offset 27
    // against 23. Sales of one date are thus grouped by description first and by operation second.
    static const store::KeyDecl& DESKEY;  // FECHA, DESCRIPCION, OPERACION; duplicates
    // This key has the same two parts as PreciosRecord::CODKEY, but here the pair may repeat,
    // while there it is unique.
    static const store::KeyDecl& PREKEY;  // CODIGO, PVPID; duplicates
    static const store::KeyDecl& ACEPKEY; // OPERACION, CODIGO, ACEPTADO; duplicates
};

// Only the first 4 of the 313 bytes have a meaning given to them. The other 309 are filler in 47
// fields, 27 of 7 bytes and 20 of 6, since 309 = 47 * 6 + 27.
struct DetempRecord {
    std::int32_t CONSECUTIVO; // running number
    Str<7> RESERVADO1;
    Str<7> RESERVADO2;
    Str<7> RESERVADO3;
    Str<7> RESERVADO4;
    Str<7> RESERVADO5;
    Str<7> RESERVADO6;
    Str<7> RESERVADO7;
    Str<7> RESERVADO8;
    Str<7> RESERVADO9;
    Str<7> RESERVADO10;
    Str<7> RESERVADO11;
    Str<7> RESERVADO12;
    Str<7> RESERVADO13;
    Str<7> RESERVADO14;
    Str<7> RESERVADO15;
    Str<7> RESERVADO16;
    Str<7> RESERVADO17;
    Str<7> RESERVADO18;
    Str<7> RESERVADO19;
    Str<7> RESERVADO20;
    Str<7> RESERVADO21;
    Str<7> RESERVADO22;
    Str<7> RESERVADO23;
    Str<7> RESERVADO24;
    Str<7> RESERVADO25;
    Str<7> RESERVADO26;
    Str<7> RESERVADO27;
    Str<6> RESERVADO28;
    Str<6> RESERVADO29;
    Str<6> RESERVADO30;
    Str<6> RESERVADO31;
    Str<6> RESERVADO32;
    Str<6> RESERVADO33;
    Str<6> RESERVADO34;
    Str<6> RESERVADO35;
    Str<6> RESERVADO36;
    Str<6> RESERVADO37;
    Str<6> RESERVADO38;
    Str<6> RESERVADO39;
    Str<6> RESERVADO40;
    Str<6> RESERVADO41;
    Str<6> RESERVADO42;
    Str<6> RESERVADO43;
    Str<6> RESERVADO44;
    Str<6> RESERVADO45;
    Str<6> RESERVADO46;
    Str<6> RESERVADO47;

    // The only key allows duplicates, so several records can share one CONSECUTIVO and this
    // declaration offers no way to single one of them out.
    static const store::KeyDecl& CONKEY; // CONSECUTIVO; duplicates
};

// Neither key is unique, and no key joins NUMERO with CODIGO. Finding a given product under a
// given number means walking the records of one key and testing the other field.
struct DetrecRecord {
    std::int32_t NUMERO; // number
    Str<12> CODIGO;      // product code
    Str<13> RESERVADO1;
    Str<13> RESERVADO2;
    Str<13> RESERVADO3;
    Str<13> RESERVADO4;
    Str<12> RESERVADO5;
    Str<12> RESERVADO6;
    Str<12> RESERVADO7;
    Str<12> RESERVADO8;
    Str<12> RESERVADO9;
    Str<12> RESERVADO10;

    static const store::KeyDecl& NUMKEY; // NUMERO; duplicates
    static const store::KeyDecl& CODKEY; // CODIGO; duplicates
};

// Short text fields put the integers after them off their natural alignment: MES has 5 bytes, so
// FECHA starts at offset 9. The record depends on packing for that reason.
struct FacfisRecord {
    std::int32_t NUMERO; // number
    // Called MES here but MESANO in other records, with the same five bytes. It is a text field,
    // so MESKEY compares it as text and not as a date.
    Str<5> MES;          // month and year as text
    std::int32_t FECHA;  // date
    Str<10> TIPO;        // kind
    Str<10> CLIENTE;     // customer code
    // A single character and not a number, unlike DetcajaRecord::ACEPTADO, which is an integer
    // byte. Compare it with a letter, not with 0 or 1.
    Str<1> PENDIENTE;    // pending (one letter)
    Str<12> RESERVADO1;
    Str<12> RESERVADO2;
    Str<12> RESERVADO3;
    Str<12> RESERVADO4;
    Str<12> RESERVADO5;
    Str<12> RESERVADO6;
    Str<12> RESERVADO7;
    Str<12> RESERVADO8;
    Str<12> RESERVADO9;
    Str<12> RESERVADO10;
    Str<11> RESERVADO11;
    Str<11> RESERVADO12;
    Str<11> RESERVADO13;
    Str<11> RESERVADO14;
    Str<11> RESERVADO15;
    Str<11> RESERVADO16;
    Str<11> RESERVADO17;
    Str<11> RESERVADO18;
    Str<11> RESERVADO19;
    Str<11> RESERVADO20;
    Str<11> RESERVADO21;
    Str<11> RESERVADO22;
    Str<11> RESERVADO23;
    Str<11> RESERVADO24;
    Str<11> RESERVADO25;
    Str<11> RESERVADO26;

    static const store::KeyDecl& NUMKEY;     // NUMERO; unique
    static const store::KeyDecl& MESKEY;     // MES; duplicates
    // NUMERO is unique in this file, so ending the key with it leaves no ties: records of the same
    // date come in number order.
    static const store::KeyDecl& FECKEY;     // FECHA, NUMERO; duplicates
    // Without NUMERO at the end this key does tie, and two records of the same date and kind have
    // no order between them that can be relied on from the key alone.
    static const store::KeyDecl& FECTIPOKEY; // FECHA, TIPO; duplicates
    // For one customer the records with the same PENDIENTE letter stand together, in number order.
    // A scan fixed on the first two parts therefore visits just that group and can stop when
    // either part changes.
    static const store::KeyDecl& PENDKEY;    // CLIENTE, PENDIENTE, NUMERO; duplicates
};

// Every key here starts from a different field and ends in CODIGO, and both allow duplicates. The
// same product can appear twice under one NUMERO, so neither key identifies a single record.
struct FacfisdeRecord {
    std::int32_t NUMERO; // number
    Str<12> CODIGO;      // product code
    std::int32_t FECHA;  // date
    Str<9> RESERVADO1;
    Str<9> RESERVADO2;
    Str<9> RESERVADO3;
    Str<9> RESERVADO4;
    Str<9> RESERVADO5;
    Str<9> RESERVADO6;
    Str<9> RESERVADO7;
    Str<8> RESERVADO8;
    Str<8> RESERVADO9;
    Str<8> RESERVADO10;
    Str<8> RESERVADO11;

    static const store::KeyDecl& NUMKEY; // NUMERO, CODIGO; duplicates
    static const store::KeyDecl& FECKEY; // FECHA, CODIGO; duplicates
};

// The three named fields are exactly the parts of FECKEY, in the same order. VENDEDOR takes one
// byte between two integers of 4 bytes, which places OPERACION at offset 5.
struct FecvenopRecord {
    std::int32_t FECHA;     // date
    std::uint8_t VENDEDOR;  // salesperson number
    std::int32_t OPERACION; // operation number
    Str<7> RESERVADO1;
    Str<7> RESERVADO2;
    Str<7> RESERVADO3;
    Str<7> RESERVADO4;
    Str<7> RESERVADO5;
    Str<7> RESERVADO6;
    Str<6> RESERVADO7;
    Str<6> RESERVADO8;
    Str<6> RESERVADO9;
    Str<6> RESERVADO10;
    Str<6> RESERVADO11;
    Str<6> RESERVADO12;
    Str<6> RESERVADO13;
    Str<6> RESERVADO14;
    Str<6> RESERVADO15;
    Str<6> RESERVADO16;
    Str<6> RESERVADO17;
    Str<6> RESERVADO18;
    Str<6> RESERVADO19;
    Str<6> RESERVADO20;
    Str<6> RESERVADO21;
    Str<6> RESERVADO22;
    Str<6> RESERVADO23;
    Str<6> RESERVADO24;
    Str<6> RESERVADO25;

    // Records sort by date, then by salesperson, then by operation. All the work of one
    // salesperson is therefore not contiguous: it is split by date, and only a date and a
    // salesperson together select a single run.
    static const store::KeyDecl& FECKEY; // FECHA, VENDEDOR, OPERACION; duplicates
};

// The record carries two dates, and its seven keys differ mainly in which date they use and where
// it stands. Check the key parts, not just the key name, before choosing one for a scan.
struct LibrocliRecord {
    Str<10> CODIGO;         // code
    std::int32_t FECHA;     // date
    std::int32_t FECHAMOV;  // date of the movement
    Str<40> NOMBRE;         // name
    // It has the same width as MaestrosRecord::CODIGO, so a code from that record fits without
    // being cut. Keep both at ten bytes if either is changed.
    Str<10> MAESTRO;        // master record code
    std::int32_t OPERACION; // operation number
    Str<40> REFERENCIA;     // reference
    Str<11> RESERVADO1;
    Str<10> RESERVADO2;
    Str<10> RESERVADO3;
    Str<10> RESERVADO4;
    Str<10> RESERVADO5;
    Str<10> RESERVADO6;
    Str<10> RESERVADO7;
    Str<10> RESERVADO8;
    Str<10> RESERVADO9;

    // Here FECHA comes before FECHAMOV. MAEKEY uses the two dates the other way round, so a loop
    // written for one key does not meet its records in the same date order under the other.
    static const store::KeyDecl& CODKEY;    // CODIGO, FECHA, FECHAMOV; duplicates, optional
    static const store::KeyDecl& NOMKEY;    // NOMBRE, FECHA, FECHAMOV; duplicates, optional
    // The parts are in exactly the reverse of their order in the record, where they sit at offsets
    // 58, 18, 14 and 10. Records are grouped by MAESTRO, then by name, and the two dates only
    // order records inside one name.
    static const store::KeyDecl& MAEKEY;    // MAESTRO, NOMBRE, FECHAMOV, FECHA; duplicates, optional
    static const store::KeyDecl& FECDOCKEY; // FECHA, MAESTRO, NOMBRE; duplicates, optional
    // It differs from FECDOCKEY only in its leading date. For a record with FECHA 100 and FECHAMOV
    // 130, a range scan up to 120 finds it under FECDOCKEY and misses it here.
    static const store::KeyDecl& FECMOVKEY; // FECHAMOV, MAESTRO, NOMBRE; duplicates, optional
    static const store::KeyDecl& OPEFECKEY; // FECHAMOV, OPERACION, NOMBRE; duplicates, optional
    static const store::KeyDecl& REFKEY;    // REFERENCIA; duplicates, optional
};

// This is a record with text fields only, followed by a memo. The fixed part is 275 bytes: 60 in
// the named fields and 215 in 20 blank ones, 15 of 11 bytes and 5 of 10.
struct MaestrosRecord {
    Str<10> CODIGO; // code
    Str<40> NOMBRE; // name
    Str<10> TIPO;   // kind
    Str<11> RESERVADO1;
    Str<11> RESERVADO2;
    Str<11> RESERVADO3;
    Str<11> RESERVADO4;
    Str<11> RESERVADO5;
    Str<11> RESERVADO6;
    Str<11> RESERVADO7;
    Str<11> RESERVADO8;
    Str<11> RESERVADO9;
    Str<11> RESERVADO10;
    Str<11> RESERVADO11;
    Str<11> RESERVADO12;
    Str<11> RESERVADO13;
    Str<11> RESERVADO14;
    Str<11> RESERVADO15;
    Str<10> RESERVADO16;
    Str<10> RESERVADO17;
    Str<10> RESERVADO18;
    Str<10> RESERVADO19;
    Str<10> RESERVADO20;
    // It must remain the last member. A field placed after it would lie beyond the fixed part and
    // 1024 bytes away from the rest of the record.
    Str<1024> COMENTARIOS; // memo, after the fixed record

    static const store::KeyDecl& CODKEY;  // CODIGO; unique
    static const store::KeyDecl& NOMKEY;  // NOMBRE; duplicates
    static const store::KeyDecl& TIPOKEY; // TIPO, NOMBRE; duplicates
};

// CONSECUTIVO is the one unique value, and three of the four other keys end with it. Records that
// share an account, an operation or a date still get a definite order through that last part.
struct MbancosRecord {
    std::int32_t CONSECUTIVO; // running number
    // Same width as BancosRecord::CUENTA, so an account value can be carried between the two
    // records unchanged.
    Str<12> CUENTA;           // bank account
    std::int32_t OPERACION;   // operation number
    Str<5> MESANO;            // month and year as text
    std::int32_t FECHA;       // date
    Str<19> RESERVADO1;
    Str<19> RESERVADO2;
    Str<19> RESERVADO3;
    Str<19> RESERVADO4;
    Str<19> RESERVADO5;
    Str<19> RESERVADO6;

    static const store::KeyDecl& CONKEY;    // CONSECUTIVO; unique
    static const store::KeyDecl& MOVIKEY;   // CUENTA, CONSECUTIVO; duplicates
    static const store::KeyDecl& OPERKEY;   // OPERACION, CONSECUTIVO; duplicates
    // The only key here without CONSECUTIVO, so records equal in all four parts tie. MESANO also
    // comes before OPERACION in the key, while the record holds them the other way round, at
    // offsets 20 and 16.
    static const store::KeyDecl& MESANOKEY; // CUENTA, MESANO, OPERACION, FECHA; duplicates
    static const store::KeyDecl& FECKEY;    // CUENTA, FECHA, CONSECUTIVO; duplicates
};

// Apart from the number there is only filler: 70 bytes in seven equal fields of 10.
struct PedidosRecord {
    std::int32_t CONSECUTIVO; // running number
    Str<10> RESERVADO1;
    Str<10> RESERVADO2;
    Str<10> RESERVADO3;
    Str<10> RESERVADO4;
    Str<10> RESERVADO5;
    Str<10> RESERVADO6;
    Str<10> RESERVADO7;

    static const store::KeyDecl& CONKEY; // CONSECUTIVO; unique, optional
};

// PostfacRecord has the same seven named fields, and they take 47 bytes in both records, but the
// first ones are in another order. Copy between the two field by field: a block copy would put the
// start of DOCUMENTO into CODIGO.
struct PostcobRecord {
    Str<10> CODIGO;      // code
    Str<10> DOCUMENTO;   // document number
    std::int32_t FECHA;  // date
    std::int32_t HORA;   // time
    std::int32_t NUMERO; // number
    Str<10> CHEQUE;      // cheque number
    Str<5> MESANO;       // month and year as text
    Str<12> RESERVADO1;
    Str<12> RESERVADO2;
    Str<12> RESERVADO3;
    Str<12> RESERVADO4;
    Str<12> RESERVADO5;
    Str<12> RESERVADO6;
    Str<12> RESERVADO7;
    Str<12> RESERVADO8;
    Str<12> RESERVADO9;
    Str<12> RESERVADO10;
    Str<11> RESERVADO11;

    // Even all four parts together may repeat. NUMKEY is the unique key of this record, so use
    // NUMERO to come back to one particular record.
    static const store::KeyDecl& DOCKEY;    // CODIGO, DOCUMENTO, FECHA, HORA; duplicates
    static const store::KeyDecl& NUMKEY;    // NUMERO; unique
    static const store::KeyDecl& CHEQKEY;   // CHEQUE; duplicates
    static const store::KeyDecl& MESANOKEY; // MESANO, CODIGO, FECHA; duplicates
    static const store::KeyDecl& FECKEY;    // FECHA, CODIGO, DOCUMENTO; duplicates
};

// DOCUMENTO leads here and CODIGO follows the date, whereas PostcobRecord starts with CODIGO. From
// HORA at offset 24 up to the filler at 47 the two layouts agree.
struct PostfacRecord {
    Str<10> DOCUMENTO;   // document number
    std::int32_t FECHA;  // date
    Str<10> CODIGO;      // code
    std::int32_t HORA;   // time
    std::int32_t NUMERO; // number
    Str<10> CHEQUE;      // cheque number
    Str<5> MESANO;       // month and year as text
    Str<14> RESERVADO1;
    Str<14> RESERVADO2;
    Str<14> RESERVADO3;
    Str<14> RESERVADO4;
    Str<14> RESERVADO5;
    Str<14> RESERVADO6;
    Str<13> RESERVADO7;

    static const store::KeyDecl& DOCKEY;    // DOCUMENTO, FECHA, CODIGO, HORA; duplicates
    // The same two fields begin PostcobRecord::DOCKEY, but here they are the whole key. Records
    // with the same code and document tie whatever their date and time are.
    static const store::KeyDecl& CODKEY;    // CODIGO, DOCUMENTO; duplicates, optional
    static const store::KeyDecl& FECKEY;    // FECHA, CODIGO; duplicates, optional
    static const store::KeyDecl& NUMKEY;    // NUMERO; unique
    static const store::KeyDecl& CHEQKEY;   // CHEQUE; duplicates
    static const store::KeyDecl& MESANOKEY; // MESANO, CODIGO, FECHA; duplicates
};

// The 24 bytes of named fields are followed by 45 bytes of filler, nine equal fields of 5.
struct PreciosRecord {
    Str<12> CODIGO;    // product code
    std::int16_t ID;   // price identifier
    Str<10> PROVEEDOR; // supplier code
    Str<5> RESERVADO1;
    Str<5> RESERVADO2;
    Str<5> RESERVADO3;
    Str<5> RESERVADO4;
    Str<5> RESERVADO5;
    Str<5> RESERVADO6;
    Str<5> RESERVADO7;
    Str<5> RESERVADO8;
    Str<5> RESERVADO9;

    // It is the pair that is unique, not CODIGO by itself. One product can have a record with ID 1
    // and another with ID 2, but not two with ID 1, so a lookup needs both parts.
    static const store::KeyDecl& CODKEY; // CODIGO, ID; unique
    // The key leaves out ID, so two records of one product with the same supplier have equal keys.
    // That makes duplicates necessary here.
    static const store::KeyDecl& PROKEY; // PROVEEDOR, CODIGO; duplicates
};

// NUMERO is unique, while FACTURA together with FECHA may repeat. Two records can thus refer to
// the same supplier invoice on the same date.
struct ReclamosRecord {
    std::int32_t NUMERO; // number
    Str<10> FACTURA;     // supplier invoice number
    std::int32_t FECHA;  // date
    Str<10> PROVEEDOR;   // supplier code
    Str<1> PROCESADA;    // processed (one letter)
    Str<13> RESERVADO1;
    Str<13> RESERVADO2;
    Str<13> RESERVADO3;
    Str<13> RESERVADO4;
    Str<13> RESERVADO5;
    Str<13> RESERVADO6;
    Str<13> RESERVADO7;
    Str<12> RESERVADO8;

    static const store::KeyDecl& NUMKEY;    // NUMERO; unique
    static const store::KeyDecl& FACKEY;    // FACTURA, FECHA; duplicates
    // Ending in the unique NUMERO, the key gives the records of one supplier a fixed order without
    // ties.
    static const store::KeyDecl& PROKEY;    // PROVEEDOR, NUMERO; duplicates
    // A key of one byte has few distinct values, so long runs of equal keys are to be expected. It
    // narrows a scan to one letter and gives no order within that letter.
    static const store::KeyDecl& STATUSKEY; // PROCESADA; duplicates
};

// The smallest record, a single integer without filler, and its only key allows duplicates. Equal
// records can therefore occur, and nothing in their contents would tell them apart.
struct TagsRecord {
    std::int32_t NUMERO; // number

    static const store::KeyDecl& NUMKEY; // NUMERO; duplicates, optional
};

// Both keys allow duplicates, so neither a name nor an identifier is guaranteed to lead to just
// one record. Code that needs a single match has to handle a second one.
struct UsersRecord {
    Str<20> USERNAME;    // user name
    std::int16_t USERID; // user identifier
    Str<7> RESERVADO1;
    Str<7> RESERVADO2;

    static const store::KeyDecl& NAMEKEY; // USERNAME; duplicates
    static const store::KeyDecl& IDKEY;   // USERID; duplicates
};

// It starts like VtarjetaRecord, with the same two fields and the same key parts, but it is 121
// bytes long against 102. The types are separate, and one buffer cannot stand in for the other.
struct VchequeRecord {
    std::int32_t FECHA;     // date
    std::int32_t OPERACION; // operation number
    Str<17> RESERVADO1;
    Str<16> RESERVADO2;
    Str<16> RESERVADO3;
    Str<16> RESERVADO4;
    Str<16> RESERVADO5;
    Str<16> RESERVADO6;
    Str<16> RESERVADO7;

    // The pair is unique, so one operation has at most one record here for a given date. The same
    // OPERACION under another date is a different record.
    static const store::KeyDecl& FECKEY; // FECHA, OPERACION; unique
};

struct VendedorRecord {
    // Four bytes wide, while the VENDEDOR fields of other records here have one unsigned byte.
    // Only numbers from 0 to 255 can be stored in both places.
    std::int32_t NUMERO; // number
    Str<10> CLAVE;       // salesperson password
    Str<7> RESERVADO1;
    Str<7> RESERVADO2;
    Str<7> RESERVADO3;
    Str<7> RESERVADO4;
    Str<6> RESERVADO5;
    Str<6> RESERVADO6;
    Str<6> RESERVADO7;
    Str<6> RESERVADO8;
    Str<6> RESERVADO9;
    Str<6> RESERVADO10;
    Str<6> RESERVADO11;
    // As with the other memos, sizeof includes it: 84 bytes of fixed record plus 254 make 338. Its
    // length differs from the 1024 of the OBSERVACIONE in ArchivosRecord, so do not share a length
    // constant between them.
    Str<254> OBSERVACIONE; // memo, after the fixed record

    static const store::KeyDecl& NUMKEY; // NUMERO; unique
    // Because the key is unique, no two records can hold the same CLAVE, and a lookup by it finds
    // one record at most. Code that adds or changes a record must expect the value to be already
    // taken.
    static const store::KeyDecl& CLAKEY; // CLAVE; unique
};

// The leading single byte shifts everything after it, so FECHA starts at offset 1. FecvenopRecord
// stores the date first and the salesperson second, so the two openings do not match.
struct VenefecRecord {
    std::uint8_t VENDEDOR; // salesperson number
    std::int32_t FECHA;    // date
    Str<3> RESERVADO1;
    Str<3> RESERVADO2;
    Str<3> RESERVADO3;
    Str<3> RESERVADO4;
    Str<3> RESERVADO5;
    Str<3> RESERVADO6;
    Str<3> RESERVADO7;
    Str<3> RESERVADO8;
    Str<3> RESERVADO9;
    Str<3> RESERVADO10;
    Str<3> RESERVADO11;
    Str<3> RESERVADO12;
    Str<3> RESERVADO13;
    Str<3> RESERVADO14;
    Str<2> RESERVADO15;
    Str<2> RESERVADO16;
    Str<2> RESERVADO17;
    Str<2> RESERVADO18;
    Str<2> RESERVADO19;
    Str<2> RESERVADO20;
    Str<2> RESERVADO21;
    Str<2> RESERVADO22;

    static const store::KeyDecl& VENKEY; // VENDEDOR; duplicates, optional
    // FECKEY below has just the first part of this key. Both give records in date order, but only
    // this one also orders the salespersons within a date.
    static const store::KeyDecl& FECVEN; // FECHA, VENDEDOR; duplicates, optional
    static const store::KeyDecl& FECKEY; // FECHA; duplicates, optional
};

// After the 8 bytes of FECHA and OPERACION, the remaining 94 are split into six blank fields of 12
// and two of 11.
struct VtarjetaRecord {
    std::int32_t FECHA;     // date
    std::int32_t OPERACION; // operation number
    Str<12> RESERVADO1;
    Str<12> RESERVADO2;
    Str<12> RESERVADO3;
    Str<12> RESERVADO4;
    Str<12> RESERVADO5;
    Str<12> RESERVADO6;
    Str<11> RESERVADO7;
    Str<11> RESERVADO8;

    static const store::KeyDecl& FECKEY; // FECHA, OPERACION; unique
};

#pragma pack(pop)

// The structs keep the packing in force where they were defined, so these checks see the packed
// layout although the earlier setting has been restored by now. Offsets are checked by name, which
// also catches two fields that have changed places. Replacing a type by another of equal size
// passes unnoticed.
static_assert(offsetof(AjuslibRecord, NUMERO) == 0);
static_assert(offsetof(AjuslibRecord, FECHA) == 4);
static_assert(offsetof(AjuslibRecord, QUIEN) == 8);
static_assert(offsetof(AjuslibRecord, RESERVADO1) == 28);
static_assert(offsetof(AjuslibRecord, RESERVADO2) == 45);
static_assert(offsetof(AjuslibRecord, RESERVADO3) == 61);
// 28 + 17 + 16 + 16 = 77. With natural alignment the compiler would round this up to 80, a
// multiple of the four bytes of an integer.
static_assert(sizeof(AjuslibRecord) == 77);

static_assert(offsetof(ArchivosRecord, PROGRAMA) == 0);
static_assert(offsetof(ArchivosRecord, NUMERO) == 20);
static_assert(offsetof(ArchivosRecord, RESERVADO1) == 24);
static_assert(offsetof(ArchivosRecord, RESERVADO2) == 38);
static_assert(offsetof(ArchivosRecord, OBSERVACIONE) == 52);
// The sum is written out to keep the two parts visible: 52 bytes of fixed record and 1024 of memo.
// If a field in front of the memo changes, the 52 must change both here and in the offset check
// above.
static_assert(sizeof(ArchivosRecord) == 52 + 1024);

static_assert(offsetof(BancosRecord, CUENTA) == 0);
static_assert(offsetof(BancosRecord, CODIGO) == 12);
static_assert(offsetof(BancosRecord, RESERVADO1) == 22);
static_assert(offsetof(BancosRecord, RESERVADO2) == 33);
static_assert(offsetof(BancosRecord, RESERVADO3) == 44);
static_assert(offsetof(BancosRecord, RESERVADO4) == 55);
// 22 bytes of named fields and four blank fields of 11 make 22 + 44 = 66.
static_assert(sizeof(BancosRecord) == 66);

static_assert(offsetof(ClientesRecord, CODIGO) == 0);
static_assert(offsetof(ClientesRecord, NOMBRE) == 10);
static_assert(offsetof(ClientesRecord, PERTENECE) == 50);
static_assert(offsetof(ClientesRecord, TIPO) == 60);
static_assert(offsetof(ClientesRecord, RESERVADO1) == 70);
static_assert(offsetof(ClientesRecord, RESERVADO2) == 81);
static_assert(offsetof(ClientesRecord, RESERVADO3) == 92);
// From here on the steps are 10 instead of 11: the two wider fields have used up the remainder of
// 222 = 22 * 10 + 2.
static_assert(offsetof(ClientesRecord, RESERVADO4) == 102);
static_assert(offsetof(ClientesRecord, RESERVADO5) == 112);
static_assert(offsetof(ClientesRecord, RESERVADO6) == 122);
static_assert(offsetof(ClientesRecord, RESERVADO7) == 132);
static_assert(offsetof(ClientesRecord, RESERVADO8) == 142);
static_assert(offsetof(ClientesRecord, RESERVADO9) == 152);
static_assert(offsetof(ClientesRecord, RESERVADO10) == 162);
static_assert(offsetof(ClientesRecord, RESERVADO11) == 172);
static_assert(offsetof(ClientesRecord, RESERVADO12) == 182);
static_assert(offsetof(ClientesRecord, RESERVADO13) == 192);
static_assert(offsetof(ClientesRecord, RESERVADO14) == 202);
static_assert(offsetof(ClientesRecord, RESERVADO15) == 212);
static_assert(offsetof(ClientesRecord, RESERVADO16) == 222);
static_assert(offsetof(ClientesRecord, RESERVADO17) == 232);
static_assert(offsetof(ClientesRecord, RESERVADO18) == 242);
static_assert(offsetof(ClientesRecord, RESERVADO19) == 252);
static_assert(offsetof(ClientesRecord, RESERVADO20) == 262);
static_assert(offsetof(ClientesRecord, RESERVADO21) == 272);
static_assert(offsetof(ClientesRecord, RESERVADO22) == 282);
static_assert(sizeof(ClientesRecord) == 292);

static_assert(offsetof(DetcajaRecord, CONSECUTIVO) == 0);
static_assert(offsetof(DetcajaRecord, LINEA) == 4);
static_assert(offsetof(DetcajaRecord, VENDEDOR) == 6);
static_assert(offsetof(DetcajaRecord, CODIGO) == 7);
// 7 + 12 = 19, an offset that is not a multiple of 4. Without packing, FECHA would move to 20 and
// all later fields would move with it.
static_assert(offsetof(DetcajaRecord, FECHA) == 19);
static_assert(offsetof(DetcajaRecord, OPERACION) == 23);
static_assert(offsetof(DetcajaRecord, DESCRIPCION) == 27);
static_assert(offsetof(DetcajaRecord, PVPID) == 67);
static_assert(offsetof(DetcajaRecord, ACEPTADO) == 69);
static_assert(offsetof(DetcajaRecord, RESERVADO1) == 70);
static_assert(offsetof(DetcajaRecord, RESERVADO2) == 77);
static_assert(offsetof(DetcajaRecord, RESERVADO3) == 84);
static_assert(offsetof(DetcajaRecord, RESERVADO4) == 91);
static_assert(offsetof(DetcajaRecord, RESERVADO5) == 98);
static_assert(offsetof(DetcajaRecord, RESERVADO6) == 105);
static_assert(offsetof(DetcajaRecord, RESERVADO7) == 112);
static_assert(offsetof(DetcajaRecord, RESERVADO8) == 119);
static_assert(offsetof(DetcajaRecord, RESERVADO9) == 126);
// RESERVADO9 is the first blank field of 6 bytes, so the step drops from 7 to 6 here. Eight fields
// of 7 and seven of 6 fill the 98 bytes between 70 and 168.
static_assert(offsetof(DetcajaRecord, RESERVADO10) == 132);
static_assert(offsetof(DetcajaRecord, RESERVADO11) == 138);
static_assert(offsetof(DetcajaRecord, RESERVADO12) == 144);
static_assert(offsetof(DetcajaRecord, RESERVADO13) == 150);
static_assert(offsetof(DetcajaRecord, RESERVADO14) == 156);
static_assert(offsetof(DetcajaRecord, RESERVADO15) == 162);
static_assert(sizeof(DetcajaRecord) == 168);

static_assert(offsetof(DetempRecord, CONSECUTIVO) == 0);
static_assert(offsetof(DetempRecord, RESERVADO1) == 4);
static_assert(offsetof(DetempRecord, RESERVADO2) == 11);
static_assert(offsetof(DetempRecord, RESERVADO3) == 18);
static_assert(offsetof(DetempRecord, RESERVADO4) == 25);
static_assert(offsetof(DetempRecord, RESERVADO5) == 32);
static_assert(offsetof(DetempRecord, RESERVADO6) == 39);
static_assert(offsetof(DetempRecord, RESERVADO7) == 46);
static_assert(offsetof(DetempRecord, RESERVADO8) == 53);
static_assert(offsetof(DetempRecord, RESERVADO9) == 60);
static_assert(offsetof(DetempRecord, RESERVADO10) == 67);
static_assert(offsetof(DetempRecord, RESERVADO11) == 74);
static_assert(offsetof(DetempRecord, RESERVADO12) == 81);
static_assert(offsetof(DetempRecord, RESERVADO13) == 88);
static_assert(offsetof(DetempRecord, RESERVADO14) == 95);
static_assert(offsetof(DetempRecord, RESERVADO15) == 102);
static_assert(offsetof(DetempRecord, RESERVADO16) == 109);
static_assert(offsetof(DetempRecord, RESERVADO17) == 116);
static_assert(offsetof(DetempRecord, RESERVADO18) == 123);
static_assert(offsetof(DetempRecord, RESERVADO19) == 130);
static_assert(offsetof(DetempRecord, RESERVADO20) == 137);
static_assert(offsetof(DetempRecord, RESERVADO21) == 144);
static_assert(offsetof(DetempRecord, RESERVADO22) == 151);
static_assert(offsetof(DetempRecord, RESERVADO23) == 158);
static_assert(offsetof(DetempRecord, RESERVADO24) == 165);
static_assert(offsetof(DetempRecord, RESERVADO25) == 172);
static_assert(offsetof(DetempRecord, RESERVADO26) == 179);
static_assert(offsetof(DetempRecord, RESERVADO27) == 186);
// 4 + 27 * 7 = 193, where the fields of 7 bytes end. The 20 fields of 6 that follow bring the
// total to 193 + 120 = 313.
static_assert(offsetof(DetempRecord, RESERVADO28) == 193);
static_assert(offsetof(DetempRecord, RESERVADO29) == 199);
static_assert(offsetof(DetempRecord, RESERVADO30) == 205);
static_assert(offsetof(DetempRecord, RESERVADO31) == 211);
static_assert(offsetof(DetempRecord, RESERVADO32) == 217);
static_assert(offsetof(DetempRecord, RESERVADO33) == 223);
static_assert(offsetof(DetempRecord, RESERVADO34) == 229);
static_assert(offsetof(DetempRecord, RESERVADO35) == 235);
static_assert(offsetof(DetempRecord, RESERVADO36) == 241);
static_assert(offsetof(DetempRecord, RESERVADO37) == 247);
static_assert(offsetof(DetempRecord, RESERVADO38) == 253);
static_assert(offsetof(DetempRecord, RESERVADO39) == 259);
static_assert(offsetof(DetempRecord, RESERVADO40) == 265);
static_assert(offsetof(DetempRecord, RESERVADO41) == 271);
static_assert(offsetof(DetempRecord, RESERVADO42) == 277);
static_assert(offsetof(DetempRecord, RESERVADO43) == 283);
static_assert(offsetof(DetempRecord, RESERVADO44) == 289);
static_assert(offsetof(DetempRecord, RESERVADO45) == 295);
static_assert(offsetof(DetempRecord, RESERVADO46) == 301);
static_assert(offsetof(DetempRecord, RESERVADO47) == 307);
// A size check alone would miss two neighbouring fillers that had swapped widths, because the sum
// stays the same. The offset checks above catch that case.
static_assert(sizeof(DetempRecord) == 313);

static_assert(offsetof(DetrecRecord, NUMERO) == 0);
static_assert(offsetof(DetrecRecord, CODIGO) == 4);
static_assert(offsetof(DetrecRecord, RESERVADO1) == 16);
static_assert(offsetof(DetrecRecord, RESERVADO2) == 29);
static_assert(offsetof(DetrecRecord, RESERVADO3) == 42);
static_assert(offsetof(DetrecRecord, RESERVADO4) == 55);
static_assert(offsetof(DetrecRecord, RESERVADO5) == 68);
static_assert(offsetof(DetrecRecord, RESERVADO6) == 80);
static_assert(offsetof(DetrecRecord, RESERVADO7) == 92);
static_assert(offsetof(DetrecRecord, RESERVADO8) == 104);
static_assert(offsetof(DetrecRecord, RESERVADO9) == 116);
static_assert(offsetof(DetrecRecord, RESERVADO10) == 128);
// 16 + 4 * 13 + 6 * 12 = 140.
static_assert(sizeof(DetrecRecord) == 140);

static_assert(offsetof(FacfisRecord, NUMERO) == 0);
static_assert(offsetof(FacfisRecord, MES) == 4);
// 4 + 5 = 9: the five characters of MES come straight before the date. Natural alignment would
// leave three unused bytes and put it at 12.
static_assert(offsetof(FacfisRecord, FECHA) == 9);
static_assert(offsetof(FacfisRecord, TIPO) == 13);
static_assert(offsetof(FacfisRecord, CLIENTE) == 23);
static_assert(offsetof(FacfisRecord, PENDIENTE) == 33);
static_assert(offsetof(FacfisRecord, RESERVADO1) == 34);
static_assert(offsetof(FacfisRecord, RESERVADO2) == 46);
static_assert(offsetof(FacfisRecord, RESERVADO3) == 58);
static_assert(offsetof(FacfisRecord, RESERVADO4) == 70);
static_assert(offsetof(FacfisRecord, RESERVADO5) == 82);
static_assert(offsetof(FacfisRecord, RESERVADO6) == 94);
static_assert(offsetof(FacfisRecord, RESERVADO7) == 106);
static_assert(offsetof(FacfisRecord, RESERVADO8) == 118);
static_assert(offsetof(FacfisRecord, RESERVADO9) == 130);
static_assert(offsetof(FacfisRecord, RESERVADO10) == 142);
static_assert(offsetof(FacfisRecord, RESERVADO11) == 154);
static_assert(offsetof(FacfisRecord, RESERVADO12) == 165);
static_assert(offsetof(FacfisRecord, RESERVADO13) == 176);
static_assert(offsetof(FacfisRecord, RESERVADO14) == 187);
static_assert(offsetof(FacfisRecord, RESERVADO15) == 198);
static_assert(offsetof(FacfisRecord, RESERVADO16) == 209);
static_assert(offsetof(FacfisRecord, RESERVADO17) == 220);
static_assert(offsetof(FacfisRecord, RESERVADO18) == 231);
static_assert(offsetof(FacfisRecord, RESERVADO19) == 242);
static_assert(offsetof(FacfisRecord, RESERVADO20) == 253);
static_assert(offsetof(FacfisRecord, RESERVADO21) == 264);
static_assert(offsetof(FacfisRecord, RESERVADO22) == 275);
static_assert(offsetof(FacfisRecord, RESERVADO23) == 286);
static_assert(offsetof(FacfisRecord, RESERVADO24) == 297);
static_assert(offsetof(FacfisRecord, RESERVADO25) == 308);
static_assert(offsetof(FacfisRecord, RESERVADO26) == 319);
// 34 bytes of named fields, ten blank fields of 12 and sixteen of 11: 34 + 120 + 176 = 330.
static_assert(sizeof(FacfisRecord) == 330);

static_assert(offsetof(FacfisdeRecord, NUMERO) == 0);
static_assert(offsetof(FacfisdeRecord, CODIGO) == 4);
static_assert(offsetof(FacfisdeRecord, FECHA) == 16);
static_assert(offsetof(FacfisdeRecord, RESERVADO1) == 20);
static_assert(offsetof(FacfisdeRecord, RESERVADO2) == 29);
static_assert(offsetof(FacfisdeRecord, RESERVADO3) == 38);
static_assert(offsetof(FacfisdeRecord, RESERVADO4) == 47);
static_assert(offsetof(FacfisdeRecord, RESERVADO5) == 56);
static_assert(offsetof(FacfisdeRecord, RESERVADO6) == 65);
static_assert(offsetof(FacfisdeRecord, RESERVADO7) == 74);
static_assert(offsetof(FacfisdeRecord, RESERVADO8) == 83);
static_assert(offsetof(FacfisdeRecord, RESERVADO9) == 91);
static_assert(offsetof(FacfisdeRecord, RESERVADO10) == 99);
static_assert(offsetof(FacfisdeRecord, RESERVADO11) == 107);
// 20 + 7 * 9 + 4 * 8 = 115.
static_assert(sizeof(FacfisdeRecord) == 115);

static_assert(offsetof(FecvenopRecord, FECHA) == 0);
static_assert(offsetof(FecvenopRecord, VENDEDOR) == 4);
static_assert(offsetof(FecvenopRecord, OPERACION) == 5);
static_assert(offsetof(FecvenopRecord, RESERVADO1) == 9);
static_assert(offsetof(FecvenopRecord, RESERVADO2) == 16);
static_assert(offsetof(FecvenopRecord, RESERVADO3) == 23);
static_assert(offsetof(FecvenopRecord, RESERVADO4) == 30);
static_assert(offsetof(FecvenopRecord, RESERVADO5) == 37);
static_assert(offsetof(FecvenopRecord, RESERVADO6) == 44);
static_assert(offsetof(FecvenopRecord, RESERVADO7) == 51);
static_assert(offsetof(FecvenopRecord, RESERVADO8) == 57);
static_assert(offsetof(FecvenopRecord, RESERVADO9) == 63);
static_assert(offsetof(FecvenopRecord, RESERVADO10) == 69);
static_assert(offsetof(FecvenopRecord, RESERVADO11) == 75);
static_assert(offsetof(FecvenopRecord, RESERVADO12) == 81);
static_assert(offsetof(FecvenopRecord, RESERVADO13) == 87);
static_assert(offsetof(FecvenopRecord, RESERVADO14) == 93);
static_assert(offsetof(FecvenopRecord, RESERVADO15) == 99);
static_assert(offsetof(FecvenopRecord, RESERVADO16) == 105);
static_assert(offsetof(FecvenopRecord, RESERVADO17) == 111);
static_assert(offsetof(FecvenopRecord, RESERVADO18) == 117);
static_assert(offsetof(FecvenopRecord, RESERVADO19) == 123);
static_assert(offsetof(FecvenopRecord, RESERVADO20) == 129);
static_assert(offsetof(FecvenopRecord, RESERVADO21) == 135);
static_assert(offsetof(FecvenopRecord, RESERVADO22) == 141);
static_assert(offsetof(FecvenopRecord, RESERVADO23) == 147);
static_assert(offsetof(FecvenopRecord, RESERVADO24) == 153);
static_assert(offsetof(FecvenopRecord, RESERVADO25) == 159);
// 9 + 6 * 7 + 19 * 6 = 165. Nine is the packed length of the named fields; with natural alignment
// they alone would take 12.
static_assert(sizeof(FecvenopRecord) == 165);

static_assert(offsetof(LibrocliRecord, CODIGO) == 0);
static_assert(offsetof(LibrocliRecord, FECHA) == 10);
static_assert(offsetof(LibrocliRecord, FECHAMOV) == 14);
static_assert(offsetof(LibrocliRecord, NOMBRE) == 18);
static_assert(offsetof(LibrocliRecord, MAESTRO) == 58);
static_assert(offsetof(LibrocliRecord, OPERACION) == 68);
static_assert(offsetof(LibrocliRecord, REFERENCIA) == 72);
static_assert(offsetof(LibrocliRecord, RESERVADO1) == 112);
static_assert(offsetof(LibrocliRecord, RESERVADO2) == 123);
static_assert(offsetof(LibrocliRecord, RESERVADO3) == 133);
static_assert(offsetof(LibrocliRecord, RESERVADO4) == 143);
static_assert(offsetof(LibrocliRecord, RESERVADO5) == 153);
static_assert(offsetof(LibrocliRecord, RESERVADO6) == 163);
static_assert(offsetof(LibrocliRecord, RESERVADO7) == 173);
static_assert(offsetof(LibrocliRecord, RESERVADO8) == 183);
static_assert(offsetof(LibrocliRecord, RESERVADO9) == 193);
// The 91 bytes after offset 112 hold one blank field of 11 and eight of 10.
static_assert(sizeof(LibrocliRecord) == 203);

static_assert(offsetof(MaestrosRecord, CODIGO) == 0);
static_assert(offsetof(MaestrosRecord, NOMBRE) == 10);
static_assert(offsetof(MaestrosRecord, TIPO) == 50);
static_assert(offsetof(MaestrosRecord, RESERVADO1) == 60);
static_assert(offsetof(MaestrosRecord, RESERVADO2) == 71);
static_assert(offsetof(MaestrosRecord, RESERVADO3) == 82);
static_assert(offsetof(MaestrosRecord, RESERVADO4) == 93);
static_assert(offsetof(MaestrosRecord, RESERVADO5) == 104);
static_assert(offsetof(MaestrosRecord, RESERVADO6) == 115);
static_assert(offsetof(MaestrosRecord, RESERVADO7) == 126);
static_assert(offsetof(MaestrosRecord, RESERVADO8) == 137);
static_assert(offsetof(MaestrosRecord, RESERVADO9) == 148);
static_assert(offsetof(MaestrosRecord, RESERVADO10) == 159);
static_assert(offsetof(MaestrosRecord, RESERVADO11) == 170);
static_assert(offsetof(MaestrosRecord, RESERVADO12) == 181);
static_assert(offsetof(MaestrosRecord, RESERVADO13) == 192);
static_assert(offsetof(MaestrosRecord, RESERVADO14) == 203);
static_assert(offsetof(MaestrosRecord, RESERVADO15) == 214);
static_assert(offsetof(MaestrosRecord, RESERVADO16) == 225);
static_assert(offsetof(MaestrosRecord, RESERVADO17) == 235);
static_assert(offsetof(MaestrosRecord, RESERVADO18) == 245);
static_assert(offsetof(MaestrosRecord, RESERVADO19) == 255);
static_assert(offsetof(MaestrosRecord, RESERVADO20) == 265);
// The fixed record ends here: 60 + 15 * 11 + 5 * 10 = 275. Changing the number or width of the
// blank fields moves the memo and breaks this check first.
static_assert(offsetof(MaestrosRecord, COMENTARIOS) == 275);
static_assert(sizeof(MaestrosRecord) == 275 + 1024);

static_assert(offsetof(MbancosRecord, CONSECUTIVO) == 0);
static_assert(offsetof(MbancosRecord, CUENTA) == 4);
static_assert(offsetof(MbancosRecord, OPERACION) == 16);
static_assert(offsetof(MbancosRecord, MESANO) == 20);
// 20 + 5 = 25, another integer pushed off its alignment by a text field of five bytes.
static_assert(offsetof(MbancosRecord, FECHA) == 25);
static_assert(offsetof(MbancosRecord, RESERVADO1) == 29);
static_assert(offsetof(MbancosRecord, RESERVADO2) == 48);
static_assert(offsetof(MbancosRecord, RESERVADO3) == 67);
static_assert(offsetof(MbancosRecord, RESERVADO4) == 86);
static_assert(offsetof(MbancosRecord, RESERVADO5) == 105);
static_assert(offsetof(MbancosRecord, RESERVADO6) == 124);
static_assert(sizeof(MbancosRecord) == 143);

static_assert(offsetof(PedidosRecord, CONSECUTIVO) == 0);
static_assert(offsetof(PedidosRecord, RESERVADO1) == 4);
static_assert(offsetof(PedidosRecord, RESERVADO2) == 14);
static_assert(offsetof(PedidosRecord, RESERVADO3) == 24);
static_assert(offsetof(PedidosRecord, RESERVADO4) == 34);
static_assert(offsetof(PedidosRecord, RESERVADO5) == 44);
static_assert(offsetof(PedidosRecord, RESERVADO6) == 54);
static_assert(offsetof(PedidosRecord, RESERVADO7) == 64);
static_assert(sizeof(PedidosRecord) == 74);

static_assert(offsetof(PostcobRecord, CODIGO) == 0);
static_assert(offsetof(PostcobRecord, DOCUMENTO) == 10);
static_assert(offsetof(PostcobRecord, FECHA) == 20);
static_assert(offsetof(PostcobRecord, HORA) == 24);
static_assert(offsetof(PostcobRecord, NUMERO) == 28);
static_assert(offsetof(PostcobRecord, CHEQUE) == 32);
static_assert(offsetof(PostcobRecord, MESANO) == 42);
static_assert(offsetof(PostcobRecord, RESERVADO1) == 47);
static_assert(offsetof(PostcobRecord, RESERVADO2) == 59);
static_assert(offsetof(PostcobRecord, RESERVADO3) == 71);
static_assert(offsetof(PostcobRecord, RESERVADO4) == 83);
static_assert(offsetof(PostcobRecord, RESERVADO5) == 95);
static_assert(offsetof(PostcobRecord, RESERVADO6) == 107);
static_assert(offsetof(PostcobRecord, RESERVADO7) == 119);
static_assert(offsetof(PostcobRecord, RESERVADO8) == 131);
static_assert(offsetof(PostcobRecord, RESERVADO9) == 143);
static_assert(offsetof(PostcobRecord, RESERVADO10) == 155);
static_assert(offsetof(PostcobRecord, RESERVADO11) == 167);
// 47 + 10 * 12 + 11 = 178.
static_assert(sizeof(PostcobRecord) == 178);

static_assert(offsetof(PostfacRecord, DOCUMENTO) == 0);
static_assert(offsetof(PostfacRecord, FECHA) == 10);
static_assert(offsetof(PostfacRecord, CODIGO) == 14);
static_assert(offsetof(PostfacRecord, HORA) == 24);
static_assert(offsetof(PostfacRecord, NUMERO) == 28);
static_assert(offsetof(PostfacRecord, CHEQUE) == 32);
static_assert(offsetof(PostfacRecord, MESANO) == 42);
static_assert(offsetof(PostfacRecord, RESERVADO1) == 47);
static_assert(offsetof(PostfacRecord, RESERVADO2) == 61);
static_assert(offsetof(PostfacRecord, RESERVADO3) == 75);
static_assert(offsetof(PostfacRecord, RESERVADO4) == 89);
static_assert(offsetof(PostfacRecord, RESERVADO5) == 103);
static_assert(offsetof(PostfacRecord, RESERVADO6) == 117);
static_assert(offsetof(PostfacRecord, RESERVADO7) == 131);
// 47 + 6 * 14 + 13 = 144. The filler starts at the same offset as in PostcobRecord, but it is 97
// bytes long instead of 131.
static_assert(sizeof(PostfacRecord) == 144);

static_assert(offsetof(PreciosRecord, CODIGO) == 0);
static_assert(offsetof(PreciosRecord, ID) == 12);
static_assert(offsetof(PreciosRecord, PROVEEDOR) == 14);
static_assert(offsetof(PreciosRecord, RESERVADO1) == 24);
static_assert(offsetof(PreciosRecord, RESERVADO2) == 29);
static_assert(offsetof(PreciosRecord, RESERVADO3) == 34);
static_assert(offsetof(PreciosRecord, RESERVADO4) == 39);
static_assert(offsetof(PreciosRecord, RESERVADO5) == 44);
static_assert(offsetof(PreciosRecord, RESERVADO6) == 49);
static_assert(offsetof(PreciosRecord, RESERVADO7) == 54);
static_assert(offsetof(PreciosRecord, RESERVADO8) == 59);
static_assert(offsetof(PreciosRecord, RESERVADO9) == 64);
static_assert(sizeof(PreciosRecord) == 69);

static_assert(offsetof(ReclamosRecord, NUMERO) == 0);
static_assert(offsetof(ReclamosRecord, FACTURA) == 4);
static_assert(offsetof(ReclamosRecord, FECHA) == 14);
static_assert(offsetof(ReclamosRecord, PROVEEDOR) == 18);
static_assert(offsetof(ReclamosRecord, PROCESADA) == 28);
static_assert(offsetof(ReclamosRecord, RESERVADO1) == 29);
static_assert(offsetof(ReclamosRecord, RESERVADO2) == 42);
static_assert(offsetof(ReclamosRecord, RESERVADO3) == 55);
static_assert(offsetof(ReclamosRecord, RESERVADO4) == 68);
static_assert(offsetof(ReclamosRecord, RESERVADO5) == 81);
static_assert(offsetof(ReclamosRecord, RESERVADO6) == 94);
static_assert(offsetof(ReclamosRecord, RESERVADO7) == 107);
static_assert(offsetof(ReclamosRecord, RESERVADO8) == 120);
// 29 + 7 * 13 + 12 = 132.
static_assert(sizeof(ReclamosRecord) == 132);

static_assert(offsetof(TagsRecord, NUMERO) == 0);
// Four bytes in total, although the struct also declares a key reference: static members add
// nothing to the size.
static_assert(sizeof(TagsRecord) == 4);

static_assert(offsetof(UsersRecord, USERNAME) == 0);
static_assert(offsetof(UsersRecord, USERID) == 20);
static_assert(offsetof(UsersRecord, RESERVADO1) == 22);
static_assert(offsetof(UsersRecord, RESERVADO2) == 29);
static_assert(sizeof(UsersRecord) == 36);

static_assert(offsetof(VchequeRecord, FECHA) == 0);
static_assert(offsetof(VchequeRecord, OPERACION) == 4);
static_assert(offsetof(VchequeRecord, RESERVADO1) == 8);
static_assert(offsetof(VchequeRecord, RESERVADO2) == 25);
static_assert(offsetof(VchequeRecord, RESERVADO3) == 41);
static_assert(offsetof(VchequeRecord, RESERVADO4) == 57);
static_assert(offsetof(VchequeRecord, RESERVADO5) == 73);
static_assert(offsetof(VchequeRecord, RESERVADO6) == 89);
static_assert(offsetof(VchequeRecord, RESERVADO7) == 105);
static_assert(sizeof(VchequeRecord) == 121);

static_assert(offsetof(VendedorRecord, NUMERO) == 0);
static_assert(offsetof(VendedorRecord, CLAVE) == 4);
static_assert(offsetof(VendedorRecord, RESERVADO1) == 14);
static_assert(offsetof(VendedorRecord, RESERVADO2) == 21);
static_assert(offsetof(VendedorRecord, RESERVADO3) == 28);
static_assert(offsetof(VendedorRecord, RESERVADO4) == 35);
static_assert(offsetof(VendedorRecord, RESERVADO5) == 42);
static_assert(offsetof(VendedorRecord, RESERVADO6) == 48);
static_assert(offsetof(VendedorRecord, RESERVADO7) == 54);
static_assert(offsetof(VendedorRecord, RESERVADO8) == 60);
static_assert(offsetof(VendedorRecord, RESERVADO9) == 66);
static_assert(offsetof(VendedorRecord, RESERVADO10) == 72);
static_assert(offsetof(VendedorRecord, RESERVADO11) == 78);
static_assert(offsetof(VendedorRecord, OBSERVACIONE) == 84);
// 14 + 4 * 7 + 7 * 6 = 84 for the fixed record, with the memo after it.
static_assert(sizeof(VendedorRecord) == 84 + 254);

static_assert(offsetof(VenefecRecord, VENDEDOR) == 0);
// The clearest case for packing: aligned, FECHA would be at 4, and the whole record would grow
// from 63 to 68 bytes.
static_assert(offsetof(VenefecRecord, FECHA) == 1);
static_assert(offsetof(VenefecRecord, RESERVADO1) == 5);
static_assert(offsetof(VenefecRecord, RESERVADO2) == 8);
static_assert(offsetof(VenefecRecord, RESERVADO3) == 11);
static_assert(offsetof(VenefecRecord, RESERVADO4) == 14);
static_assert(offsetof(VenefecRecord, RESERVADO5) == 17);
static_assert(offsetof(VenefecRecord, RESERVADO6) == 20);
static_assert(offsetof(VenefecRecord, RESERVADO7) == 23);
static_assert(offsetof(VenefecRecord, RESERVADO8) == 26);
static_assert(offsetof(VenefecRecord, RESERVADO9) == 29);
static_assert(offsetof(VenefecRecord, RESERVADO10) == 32);
static_assert(offsetof(VenefecRecord, RESERVADO11) == 35);
static_assert(offsetof(VenefecRecord, RESERVADO12) == 38);
static_assert(offsetof(VenefecRecord, RESERVADO13) == 41);
static_assert(offsetof(VenefecRecord, RESERVADO14) == 44);
static_assert(offsetof(VenefecRecord, RESERVADO15) == 47);
static_assert(offsetof(VenefecRecord, RESERVADO16) == 49);
static_assert(offsetof(VenefecRecord, RESERVADO17) == 51);
static_assert(offsetof(VenefecRecord, RESERVADO18) == 53);
static_assert(offsetof(VenefecRecord, RESERVADO19) == 55);
static_assert(offsetof(VenefecRecord, RESERVADO20) == 57);
static_assert(offsetof(VenefecRecord, RESERVADO21) == 59);
static_assert(offsetof(VenefecRecord, RESERVADO22) == 61);
// 5 + 14 * 3 + 8 * 2 = 63.
static_assert(sizeof(VenefecRecord) == 63);

static_assert(offsetof(VtarjetaRecord, FECHA) == 0);
static_assert(offsetof(VtarjetaRecord, OPERACION) == 4);
static_assert(offsetof(VtarjetaRecord, RESERVADO1) == 8);
static_assert(offsetof(VtarjetaRecord, RESERVADO2) == 20);
static_assert(offsetof(VtarjetaRecord, RESERVADO3) == 32);
static_assert(offsetof(VtarjetaRecord, RESERVADO4) == 44);
static_assert(offsetof(VtarjetaRecord, RESERVADO5) == 56);
static_assert(offsetof(VtarjetaRecord, RESERVADO6) == 68);
static_assert(offsetof(VtarjetaRecord, RESERVADO7) == 80);
static_assert(offsetof(VtarjetaRecord, RESERVADO8) == 91);
static_assert(sizeof(VtarjetaRecord) == 102);

// There is one buffer per file for the whole program. Filling it with another record overwrites
// the previous one, so a value that is still needed must be copied out first.
extern AjuslibRecord AJL;
// A const object at namespace scope is private to its source file unless declared extern. The file
// that defines it must therefore see this declaration, or repeat the extern, or other files will
// not link against it.
extern const store::FileDecl ajuslibFile;
extern ArchivosRecord ARC;
extern const store::FileDecl archivosFile;
extern BancosRecord BAN;
extern const store::FileDecl bancosFile;
extern ClientesRecord CLI;
extern const store::FileDecl clientesFile;
extern DetcajaRecord DCJ;
extern const store::FileDecl detcajaFile;
extern DetempRecord DTM;
extern const store::FileDecl detempFile;
extern DetrecRecord DTR;
extern const store::FileDecl detrecFile;
extern FacfisRecord FFC;
extern const store::FileDecl facfisFile;
extern FacfisdeRecord FDT;
extern const store::FileDecl facfisdeFile;
extern FecvenopRecord FVO;
extern const store::FileDecl fecvenopFile;
extern LibrocliRecord LIB;
extern const store::FileDecl librocliFile;
extern MaestrosRecord MAE;
extern const store::FileDecl maestrosFile;
extern MbancosRecord MBA;
extern const store::FileDecl mbancosFile;
extern PedidosRecord PED;
extern const store::FileDecl pedidosFile;
// The buffer names can mislead. This one belongs to PostcobRecord, while PCB below is the buffer
// of PostfacRecord, so check the type before using either.
extern PostcobRecord POS;
extern const store::FileDecl postcobFile;
extern PostfacRecord PCB;
extern const store::FileDecl postfacFile;
extern PreciosRecord PRE;
extern const store::FileDecl preciosFile;
extern ReclamosRecord REC;
extern const store::FileDecl reclamosFile;
extern TagsRecord TAG;
extern const store::FileDecl tagsFile;
extern UsersRecord USR;
extern const store::FileDecl usersFile;
extern VchequeRecord VCH;
extern const store::FileDecl vchequeFile;
extern VendedorRecord VEN;
extern const store::FileDecl vendedorFile;
// VEN1 is not a second buffer of the type above: VEN holds a VendedorRecord and VEN1 a
// VenefecRecord.
extern VenefecRecord VEN1;
extern const store::FileDecl venefecFile;
extern VtarjetaRecord VTJ;
extern const store::FileDecl vtarjetaFile;

} // namespace orv::data
