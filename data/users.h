#pragma once
// Record buffer of the file `users` (prefix USR): declared, named and registered for upgrade,
// but read and written by no procedure. Only its keys are fixed; the key fields are typed as their
// names say, and blank text fields (RESERVADO1, ...) make up the rest of the record, so the record
// size and the number of fields are the declared ones.

#include "data/record.h"

namespace orv::data {

// Each field once: name, offset, type.
#define ORV_USERS_FIELDS(FIELD, MEMO)                                                                        \
    FIELD(USERNAME, 0, Str<20>)     /* user name */                                                          \
    FIELD(USERID, 20, std::int16_t) /* user identifier */                                                    \
    FIELD(RESERVADO1, 22, Str<7>)                                                                            \
    FIELD(RESERVADO2, 29, Str<7>)

#pragma pack(push, 1)
struct UsersRecord {
    ORV_RECORD_MEMBERS(ORV_USERS_FIELDS)

    static const store::KeyDecl& NAMEKEY; // USERNAME; duplicates
    static const store::KeyDecl& IDKEY;   // USERID; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(UsersRecord, ORV_USERS_FIELDS, 36)

extern UsersRecord USR;
extern const store::FileDecl usersFile;

} // namespace orv::data
