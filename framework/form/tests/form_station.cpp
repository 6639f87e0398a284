// Another station working on the same data directory as the form tests: a separate process.
//   form_station change DIR LABEL CODE FIELD VALUE   rewrites the text FIELD of the record whose
//                                                    first key's field is CODE
//   form_station delete DIR LABEL CODE              deletes that record
//   form_station add DIR LABEL CODE                 adds a blank record whose first key's field
//                                                   is CODE
//   form_station hold DIR LABEL MS                  holds a frame on the file for MS milliseconds,
//                                                   printing "held" once it has it
//   form_station read DIR LABEL MS                  another program reading the database: a read
//                                                   transaction of SQLite itself kept open for MS
//                                                   milliseconds, printing "held" once it has it
// Exits with the store's error code (0 done, 100 a bad command line).

#include "data/files.h"
#include "store/store.h"
#include "values/fixed_text.h"

#include <QString>

#include <QThread>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace orv;
using store::ErrorCode;

namespace {

constexpr int BadCommand = 100;

int fail() {
    return static_cast<int>(store::errorCode());
}

const store::FieldDecl* fieldNamed(const store::FileDecl& file, std::string_view name) {
    for (const store::FieldDecl& field : file.fields) {
        if (name == field.name)
            return &field;
    }
    return nullptr;
}

void setText(const store::FileDecl& file, const store::FieldDecl& field, const char* value) {
    writeString(static_cast<char*>(file.buffer) + field.offset, field.size, QString::fromUtf8(value));
}

// A blank record whose first key (a single text field) holds `code`, in the buffer.
void blankWithCode(const store::FileDecl& file, const char* code) {
    const store::KeyDecl& key = file.keys.front();
    store::clear(file);
    setText(file, file.fields[key.components.front().field], code);
}

bool readByCode(const store::FileDecl& file, const char* code) {
    blankWithCode(file, code);
    return store::get(file.keys.front()) == ErrorCode::None;
}

int change(const store::FileDecl& file, const char* code, const char* fieldName, const char* value) {
    const store::FieldDecl* field = fieldNamed(file, fieldName);
    if (!field)
        return BadCommand;
    if (!readByCode(file, code))
        return fail();
    setText(file, *field, value);
    return static_cast<int>(store::put(file));
}

int remove(const store::FileDecl& file, const char* code) {
    if (!readByCode(file, code))
        return fail();
    return static_cast<int>(store::remove(file));
}

int add(const store::FileDecl& file, const char* code) {
    blankWithCode(file, code);
    return static_cast<int>(store::add(file));
}

int hold(const store::FileDecl& file, int milliseconds) {
    if (store::beginTransaction({&file}, 5) != ErrorCode::None)
        return fail();
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    return static_cast<int>(store::commit());
}

int read(const QString& database, const store::FileDecl& file, int milliseconds) {
    sqlite3* db = nullptr;
    const std::string select = std::string("BEGIN; SELECT count(*) FROM ") + file.label + ";";
    if (sqlite3_open(database.toUtf8().constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, select.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return static_cast<int>(ErrorCode::FileSystemError);
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        return BadCommand;
    const QString database = store::databasePath(QString::fromLocal8Bit(argv[2]));
    const store::FileDecl* file = data::fileByLabel(QString::fromLatin1(argv[3]));
    if (!file)
        return BadCommand;
    store::setFileName(*file, store::recordFileName(database, QString::fromLatin1(file->label)));
    if (store::open(*file) != ErrorCode::None)
        return fail();
    const std::string_view command = argv[1];
    if (command == "change" && argc == 7)
        return change(*file, argv[4], argv[5], argv[6]);
    if (command == "delete")
        return remove(*file, argv[4]);
    if (command == "add")
        return add(*file, argv[4]);
    if (command == "hold")
        return hold(*file, std::atoi(argv[4]));
    if (command == "read")
        return read(database, *file, std::atoi(argv[4]));
    return BadCommand;
}
