#pragma once
// Record buffer of the file `users` (prefix USR), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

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
