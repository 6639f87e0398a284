// A second station for the store's tests: a separate process working on the same data directory.
//   station add DIR FROM COUNT      adds records U<FROM>.. and prints "ok=N dup=N other=N"
//   station hold DIR MS             holds a frame on `muestra` for MS milliseconds ("held" once it has)
//   station open DIR MODE MS        opens `muestra` shared or exclusive, prints "open CODE", waits MS
//   station put DIR CODE NAME       rewrites NOMBRE of record CODE; exits with the error code
//   station post DIR                posts sales forever: each one record, 20 lines and the counter

#include "sample_files.h"
#include "store/store.h"

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace orv;
using namespace orv::store;
using namespace orv::store::testing;

namespace {

void say(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// A station whose call found the file busy past the wait (32) tries again, as a user would: what
// the tests count is the outcome, not how long a loaded machine keeps a commit going.
template <class Call>
ErrorCode retryWhileLocked(Call call) {
    ErrorCode code = call();
    for (int retry = 0; code == ErrorCode::FileLocked && retry < 5; ++retry)
        code = call();
    return code;
}

int addRange(int from, int count) {
    if (retryWhileLocked([] { return open(sampleFile); }) != ErrorCode::None) {
        std::printf("open failed: %s\n", errorDescription().toUtf8().constData());
        return static_cast<int>(errorCode());
    }
    int ok = 0, duplicates = 0, other = 0;
    QString others;
    for (int i = from; i < from + count; ++i) {
        clear(sampleFile);
        sample.record.CODIGO = QStringLiteral("U%1").arg(i);
        const ErrorCode code = retryWhileLocked([] { return add(sampleFile); });
        (code == ErrorCode::None ? ok : code == ErrorCode::DuplicateKey ? duplicates : other)++;
        if (code != ErrorCode::None && code != ErrorCode::DuplicateKey)
            others += QLatin1Char(' ') + errorDescription();
    }
    std::printf("ok=%d dup=%d other=%d%s\n", ok, duplicates, other, others.toUtf8().constData());
    return 0;
}

int holdFrame(int milliseconds) {
    if (open(sampleFile) != ErrorCode::None || beginTransaction({&sampleFile}, 1) != ErrorCode::None)
        return static_cast<int>(errorCode());
    say("held\n");
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    return static_cast<int>(commit());
}

int openFor(const char* mode, int milliseconds) {
    const Share share = std::strcmp(mode, "exclusive") == 0 ? Share::DenyAll : Share::DenyNone;
    const ErrorCode code = open(sampleFile, {Access::ReadWrite, share});
    std::printf("open %d\n", static_cast<int>(code));
    std::fflush(stdout);
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    return 0;
}

int rewriteName(const char* code, const char* name) {
    if (open(sampleFile) != ErrorCode::None)
        return static_cast<int>(errorCode());
    sample.record.CODIGO = QString::fromUtf8(code);
    if (get(sampleKey("CODKEY")) != ErrorCode::None)
        return static_cast<int>(errorCode());
    sample.record.NOMBRE = QString::fromUtf8(name);
    return static_cast<int>(put(sampleFile));
}

ErrorCode postOne() {
    setToStart(counterFile);
    if (beginTransaction({&sampleFile, &lineFile, &counterFile}, 5) != ErrorCode::None)
        return errorCode();
    if (next(counterFile) != ErrorCode::None)
        return errorCode();
    const int serie = counter.TOTAL + 1;
    clear(sampleFile);
    sample.record.CODIGO = QStringLiteral("P%1").arg(serie);
    ErrorCode code = add(sampleFile);
    for (std::int16_t i = 1; i <= 20 && code == ErrorCode::None; ++i) {
        clear(lineFile);
        line.SERIE = serie;
        line.LINEA = i;
        line.CODIGO = QStringLiteral("P%1").arg(serie);
        code = add(lineFile);
    }
    counter.TOTAL = serie;
    counter.LINEAS += 20;
    if (code == ErrorCode::None)
        code = put(counterFile);
    if (code != ErrorCode::None) {
        rollback();
        return code;
    }
    return commit();
}

int postForever() {
    for (const FileDecl* file : {&sampleFile, &lineFile, &counterFile}) {
        if (open(*file) != ErrorCode::None)
            return static_cast<int>(errorCode());
    }
    for (;;) {
        if (const ErrorCode code = postOne(); code != ErrorCode::None)
            return static_cast<int>(code);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 100;
    nameFiles(QString::fromLocal8Bit(argv[2]));
    const char* command = argv[1];
    const auto number = [&](int i) { return i < argc ? std::atoi(argv[i]) : 0; };
    if (std::strcmp(command, "add") == 0)
        return addRange(number(3), number(4));
    if (std::strcmp(command, "hold") == 0)
        return holdFrame(number(3));
    if (std::strcmp(command, "open") == 0 && argc > 4)
        return openFor(argv[3], number(4));
    if (std::strcmp(command, "put") == 0 && argc > 4)
        return rewriteName(argv[3], argv[4]);
    if (std::strcmp(command, "post") == 0)
        return postForever();
    return 100;
}
