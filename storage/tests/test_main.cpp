// Runs every storage test class; started with crashChildVariable set it is the crash test's child.
// A first argument naming a class (OpeningTest) runs only that class with the arguments after it.

#include "storage_fixture.h"
#include "store/testing/fault_injection.h"

#include <QApplication>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* shortName(const QObject& tests) {
    const char* name = tests.metaObject()->className();
    const char* last = std::strrchr(name, ':');
    return last ? last + 1 : name;
}

} // namespace

int main(int argc, char** argv) {
    using namespace orv::storage::test;
    if (qEnvironmentVariableIsSet(crashChildVariable))
        return runCrashChild(argc, argv);
    QApplication app(argc, argv);
    orv::store::testing::installFaultInjection();
    std::vector<std::unique_ptr<QObject>> classes;
    for (TestFactory factory : testClasses())
        classes.push_back(factory());
    for (const std::unique_ptr<QObject>& tests : classes) {
        if (argc > 1 && std::strcmp(argv[1], shortName(*tests)) == 0) {
            argv[1] = argv[0];
            return QTest::qExec(tests.get(), argc - 1, argv + 1);
        }
    }
    int failures = 0;
    for (const std::unique_ptr<QObject>& tests : classes)
        failures += QTest::qExec(tests.get(), argc, argv);
    return failures;
}
