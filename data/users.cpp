/*
 * Ties the users field table, two single-field keys and the global buffer USR into one
 * constant-initialized descriptor, usersFile, which the keys in turn name as their file.
 */
#include "data/users.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

UsersRecord USR{};

namespace {

ORV_FIELD_TABLE(UsersRecord, ORV_USERS_FIELDS);

constexpr store::KeyComponent partsNAMEKEY[] = {ascending(fields, "USERNAME")};
constexpr store::KeyComponent partsIDKEY[] = {ascending(fields, "USERID")};

constexpr store::KeyDecl keys[] = {
    key("NAMEKEY", partsNAMEKEY, duplicates, usersFile),
    key("IDKEY", partsIDKEY, duplicates, usersFile),
};

} // namespace

constinit const store::FileDecl usersFile{"users", "USR", 36, fields, keys, &USR, sizeof(USR)};

// Bound by position: reordering the keys array would silently swap these two references.
const store::KeyDecl& UsersRecord::NAMEKEY = keys[0];
const store::KeyDecl& UsersRecord::IDKEY = keys[1];

} // namespace orv::data
