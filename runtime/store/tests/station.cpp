// A second station for the store's tests: a separate process working on the same data directory.
//   station add DIR FROM COUNT      adds records U<FROM>.. and prints "ok=N dup=N other=N"
//   station hold DIR                holds a frame on `muestra` ("held" once it has) until a line comes in
//   station open DIR MODE           opens `muestra` shared or exclusive, prints "open CODE"; keeps it
//                                   open until a line comes in
//   station put DIR CODE NAME       rewrites NOMBRE of record CODE; exits with the error code
//   station post DIR                posts sales forever: each one record, 20 lines and the counter;
//                                   "posted" once the first is committed

#include "sample_files.h"
#include "store/store.h"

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

// Blocks until the test sends a line (or closes the pipe).
void awaitRelease() {
    char line[16];
    [[maybe_unused]] const char* read = std::fgets(line, sizeof line, stdin);
}

int holdFrame() {
    if (open(sampleFile) != ErrorCode::None || beginTransaction({&sampleFile}, 1) != ErrorCode::None)
        return static_cast<int>(errorCode());
    say("held\n");
    awaitRelease();
    return static_cast<int>(commit());
}

int openUntilReleased(const char* mode) {
    const Share share = std::strcmp(mode, "exclusive") == 0 ? Share::DenyAll : Share::DenyNone;
    const ErrorCode code = open(sampleFile, {Access::ReadWrite, share});
    std::printf("open %d\n", static_cast<int>(code));
    std::fflush(stdout);
    if (code == ErrorCode::None)
        awaitRelease();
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
    for (bool first = true;; first = false) {
        if (const ErrorCode code = postOne(); code != ErrorCode::None)
            return static_cast<int>(code);
        if (first)
            say("posted\n");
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
        return holdFrame();
    if (std::strcmp(command, "open") == 0 && argc > 3)
        return openUntilReleased(argv[3]);
    if (std::strcmp(command, "put") == 0 && argc > 4)
        return rewriteName(argv[3], argv[4]);
    if (std::strcmp(command, "post") == 0)
        return postForever();
    return 100;
}
