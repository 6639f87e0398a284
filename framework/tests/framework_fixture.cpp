#include "framework_fixture.h"

#include "data/files.h"
#include "data/proveedo.h"
#include "framework/standard_message.h"
#include "profile/folders.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"
#include "ui/frame.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace orv::framework::testing {
namespace {

int haltCount = 0;

void countHalt() {
    ++haltCount;
}

void registerWithKit() {
    storage::UpgradeKit& kit = storage::upgradeKit();
    kit.reset();
    kit.registerDriver(QStringLiteral("Db"));
    kit.selectFileGroup(QStringLiteral("AllFiles"), 1);
    for (const data::KitRegistration& entry : data::kitRegistrations())
        kit.registerFile(*entry.file, QString::fromLatin1(entry.prefix), QString::fromLatin1(entry.label));
}

void nameFilesAfter(const QString& directory) {
    const QString database = store::databasePath(directory);
    for (const store::FileDecl* file : data::allFiles())
        store::setFileName(*file, store::recordFileName(database, QString::fromUtf8(file->label)));
}

} // namespace

Environment::Environment() : previousFolder_(QDir::currentPath()), area_(std::make_unique<QMdiArea>()) {
    if (!data_.isValid() || !current_.isValid())
        throw std::runtime_error("no temporary folder");
    QDir::setCurrent(current_.path());
    QFile::remove(programProfile().path());
    QFile::remove(systemProfile().path());
    data::registerRecordBuffers();
    nameFilesAfter(data_.path());
    registerWithKit();
    install();
    ui::setHaltAction(&countHalt);
    area_->resize(1400, 1000);
    area_->show();
    ui::setDocumentArea(area_.get());
    haltCount = 0;
    // The supplier file exists, as after a first run: the skeleton's tests are about counting and
    // releasing it, not about creating it.
    if (store::create(data::proveedoFile) != store::ErrorCode::None)
        throw std::runtime_error("the supplier file cannot be created");
    store::setCurrentError({});
}

Environment::~Environment() {
    destroyAllTasks();
    for (const store::FileDecl* file : data::allFiles())
        if (store::isOpen(*file))
            store::close(*file);
    keptFileError = {};
    ui::setHaltAction(nullptr);
    ui::setDocumentArea(nullptr);
    QDir::setCurrent(previousFolder_);
}

int halts() {
    return haltCount;
}

bool waitForTaskEnd(TaskId id, int timeoutMs) {
    return ui::testing::waitUntil([id] { return !taskRunning(id); }, timeoutMs);
}

bool runTask(const QString& name, ProcedureFactory procedure, int timeoutMs) {
    return waitForTaskEnd(startTask(name, std::move(procedure)), timeoutMs);
}

AnsweredBox answerMessage(int answer, const QString& caption) {
    QMessageBox* box = ui::testing::waitForMessage(caption);
    if (!box)
        return {};
    AnsweredBox shown{.caption = box->windowTitle(),
                      .text = ui::testing::messageBoxText(box),
                      .buttons = ui::testing::messageBoxButtons(box),
                      .focusedButton = ui::testing::messageBoxFocusedButton(box),
                      .icon = int(box->icon()),
                      .shown = true};
    ui::testing::answerMessage(box, answer);
    return shown;
}

bool runEventLoopUntil(const std::function<bool()>& condition, int limitMs) {
    QEventLoop loop;
    QTimer check;
    QElapsedTimer waited;
    waited.start();
    bool met = condition();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || waited.elapsed() > limitMs)
            loop.quit();
    });
    if (!met) {
        check.start(1);
        loop.exec();
    }
    return met;
}

} // namespace orv::framework::testing
