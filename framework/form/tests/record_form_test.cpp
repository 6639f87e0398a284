// The record form's own steps on a small form over `proveedo`: refused requests, priming, the
// validate-all pass with an instance's validation, fields of every kind, and the delete retry.

#include "data/proveedo.h"
#include "form_fixture.h"
#include "framework/form/record_form.h"
#include "framework/requests.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/frame.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::form;
using namespace orv::form::test;
namespace testing = orv::ui::testing;

namespace {

// Serves as the form's procedure name and as the name by which the tests find its window and
// controls.
const QString procedure = QStringLiteral("PruebaForma");
// These numbers tie the layout, the field list and the hooks together. The gaps 1, 3, 5 and 7 are
// the prompts.
constexpr int Codigo = 2, Nombre = 4, Saldo = 6, Fecha = 8, Credito = 9, Reclamos = 10, Ok = 11, Cancel = 12,
              Help = 13;

// Has text, number and date entries, a check box and a display string, so one small window covers
// the ways a field is shown and taken back. Entries and the string carry a picture that decides
// how the value is written.
ui::WindowLayout testWindow() {
    using ui::ControlKind;
    return {
        .caption = "Prueba",
        .size = {200, 120},
        .controls = {
            {.number = 1, .kind = ControlKind::Prompt, .at = {4, 6, 40, 10}, .text = "Código"},
            {.number = Codigo, .kind = ControlKind::Entry, .at = {50, 5, 44, 11}, .picture = "s10"},
            {.number = 3, .kind = ControlKind::Prompt, .at = {4, 20, 40, 10}, .text = "Nombre"},
            {.number = Nombre, .kind = ControlKind::Entry, .at = {50, 19, 140, 11}, .picture = "s40"},
            {.number = 5, .kind = ControlKind::Prompt, .at = {4, 34, 40, 10}, .text = "Saldo"},
            {.number = Saldo, .kind = ControlKind::Entry, .at = {50, 33, 60, 11}, .picture = "n-12.2"},
            {.number = 7, .kind = ControlKind::Prompt, .at = {4, 48, 40, 10}, .text = "Fecha"},
            {.number = Fecha, .kind = ControlKind::Entry, .at = {50, 47, 40, 11}, .picture = "d5"},
            {.number = Credito, .kind = ControlKind::CheckBox, .at = {50, 62, 80, 10}, .text = "Crédito"},
            {.number = Reclamos, .kind = ControlKind::String, .at = {50, 76, 60, 10}, .picture = "n-12.2"},
            {.number = Ok, .kind = ControlKind::Button, .at = {40, 96, 50, 14}, .text = "&OK"},
            {.number = Cancel, .kind = ControlKind::Button, .at = {100, 96, 50, 14}, .text = "&Cancelar"},
            {.number = Help, .kind = ControlKind::Button, .at = {152, 96, 40, 14}, .text = "&Ayuda"},
        }};
}

// What the instance's hooks saw and answer.
struct HookLog {
    // Tests change this after start(), which puts it back to true.
    bool primeAnswer = true;
    // Control numbers in the order in which the form asked, with refused ones and repeats
    // included.
    std::vector<int> validated;
};
// The settings name just the hook class, so a test has no hook object to look into. What the hooks
// see and answer passes through this variable instead.
HookLog hookLog;

// Primes the name; refuses a negative balance and puts the focus back on it.
class TestHooks : public form::FormHooks {
public:
    // The name is written to PRO before the answer is given; the insert test expects to see it in
    // the window.
    Task<bool> prime(RecordForm&) override {
        data::PRO.NOMBRE = QStringLiteral("PRIMADO");
        co_return hookLog.primeAnswer;
    }

    // Logs the control before judging it, so a refused one appears in the log too. With -5 in
    // SALDO, control 6 is refused while controls 2 and 4 still pass.
    Task<bool> validate(RecordForm& form, int control) override {
        hookLog.validated.push_back(control);
        if (control != Saldo || !data::PRO.SALDO.value().isNegative())
            co_return true;
        // Moves the focus to the refused entry itself; the validation test waits for this.
        form.window().control(Saldo).focus();
        co_return false;
    }
};

// A complete set of settings, which single tests then alter in one point. The third value on
// Reclamos makes the field display-only, and Ok is both the first button and the one that
// completes the form.
FormSettings testSettings() {
    return {.procedure = procedure,
            .window = testWindow(),
            .files = {&data::proveedoFile},
            .file = &data::proveedoFile,
            .insertCaption = "Nuevo",
            .changeCaption = "Cambio",
            .fields = {{Codigo, &data::ProveedoRecord::CODIGO},
                       {Nombre, &data::ProveedoRecord::NOMBRE},
                       {Saldo, &data::ProveedoRecord::SALDO},
                       {Fecha, &data::ProveedoRecord::FECHA},
                       {Credito, &data::ProveedoRecord::DIASCREDITO},
                       {Reclamos, &data::ProveedoRecord::RECLAMOS, true}},
            .firstButton = Ok,
            .okButton = Ok,
            .cancelButton = Cancel,
            .helpButton = Help,
            .uniqueKey = &data::ProveedoRecord::CODKEY,
            .hooks = form::makeFormHooks<TestHooks>()};
}

// A pointer to the test's own local settings, so these must live until the task has ended.
const FormSettings* activeSettings = nullptr;

// The help action is a plain function without access to the test, so it leaves the name here.
QString helpAskedFor;
void recordHelp(const QString& procedure) {
    helpAskedFor = procedure;
}

// The test fills in `request` and `code`; the task fills in the rest. The object sits on the
// test's stack and must outlive the task.
struct Call {
    std::int32_t request = RequestChange;
    QString code;
    std::int32_t response = -1;
    int usageAfter = -1;
};

// Plays the part of a calling browse: takes the file into use, puts the record in the buffer,
// passes the request, runs the form and picks up its answer.
Proc callTestForm(Call* call) {
    co_await storage::useFile(data::proveedoFile);
    store::clear(data::proveedoFile);
    // An insert starts from the cleared buffer. Change and delete need the record read first,
    // under a watch set before the read so that the form can notice changes made elsewhere.
    if (call->request != RequestInsert) {
        data::PRO.CODIGO = call->code;
        store::watch(data::proveedoFile);
        store::get(data::ProveedoRecord::CODKEY);
    }
    // Request and response are shared variables: one is set right before the form runs and the
    // other read right after, so nothing in between can replace them.
    SharedRequest = call->request;
    co_await runForm(*activeSettings);
    call->response = SharedResponse;
    storage::releaseFile(data::proveedoFile);
    // Counted after the caller has given up its own use. Zero then means the form has also
    // released whatever use it took.
    call->usageAfter = storage::usageCount(data::proveedoFile);
}

TaskId start(Call& call, const FormSettings& settings) {
    activeSettings = &settings;
    // Clears what an earlier test logged or set. Anything a test wants different must be set after
    // this call.
    hookLog = {};
    return startProcedure("Caller", [&call] { return callTestForm(&call); });
}

// Types key by key, as a user would, so the entry's own handling of input takes part; selecting
// everything first makes the typing replace the old text. A failed QVERIFY in here leaves this
// helper, not the test that called it.
void retype(int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// A supplier with a balance, a date, credit and claims.
void createOneSupplier() {
    // Supplier has no balance, date, credit or claims, so the record is first added without them.
    createSuppliers({{"P1", "ACME"}});
    store::open(data::proveedoFile);
    data::PRO.CODIGO = QStringLiteral("P1");
    // Reads the stored record before the new values are set. In the other order the read would
    // overwrite them.
    store::get(data::ProveedoRecord::CODKEY);
    data::PRO.SALDO = Decimal::fromString(u"1234.50");
    data::PRO.FECHA = 80000;
    data::PRO.DIASCREDITO = 1;
    // A negative amount, so the sign is tested in the display as well.
    data::PRO.RECLAMOS = Decimal::fromString(u"-7.25");
    store::put(data::proveedoFile);
    store::close(data::proveedoFile);
}

struct Stored {
    QString saldo;
    int fecha;
    int credito;
    QString reclamos;
};

// Reads the fields that Supplier doesn't carry. They are copied before the file is closed, and PRO
// holds P1 afterwards.
Stored storedP1() {
    store::open(data::proveedoFile);
    data::PRO.CODIGO = QStringLiteral("P1");
    store::get(data::ProveedoRecord::CODKEY);
    Stored stored{data::PRO.SALDO.value().toString(), data::PRO.FECHA, data::PRO.DIASCREDITO,
                  data::PRO.RECLAMOS.value().toString()};
    store::close(data::proveedoFile);
    return stored;
}

} // namespace

class RecordFormTest : public QObject {
    Q_OBJECT

private slots:
    // A request the form does not serve: its message, no window, the file released.
    void refusedRequest_data() {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("text");
        QTest::newRow("insert")
            << int(RequestInsert)
            << "This procedure was called to insert a record, however inserts are not allowed "
               "for this procedure.  Press OK to return to the calling procedure";
        QTest::newRow("change")
            << int(RequestChange)
            << "This procedure was called to change a record, however changes are not allowed "
               "for this procedure.  Press OK to return to the calling procedure";
        QTest::newRow("delete") << int(RequestDelete)
                                << "This procedure was called to delete a record, however deletions are not "
                                   "allowed for this procedure.  Press OK to return to the calling procedure";
    }

    void refusedRequest() {
        QFETCH(int, request);
        QFETCH(QString, text);
        FormEnvironment world;
        createOneSupplier();
        FormSettings settings = testSettings();
        // Just the request under test is switched off. For a delete, servesDelete is false and the
        // other two stay true, so the message must come from that one setting.
        settings.servesInsert = request != RequestInsert;
        settings.servesChange = request != RequestChange;
        settings.servesDelete = request != RequestDelete;
        Call call{.request = request, .code = "P1"};
        const TaskId task = start(call, settings);
        // The box has to be answered for the task to go on; its text uses "|" breaks only through
        // shown().
        QCOMPARE(answerMessage("Invalid Request", ui::ButtonOk), shown(text));
        QVERIFY(waitForTaskEnd(task));
        QVERIFY(!ui::findWindow(procedure));
        QCOMPARE(call.response, ResponseCancelled);
        // A refusal must give back the file as a normal run does.
        QCOMPARE(call.usageAfter, 0);
        // P1 is still the one record, so neither a refused insert nor a refused delete touched the
        // file.
        QCOMPARE(suppliers().size(), std::size_t(1));
    }

    void primingThatFailsEndsTheForm() {
        FormEnvironment world;
        const FormSettings settings = testSettings();
        Call call{.request = RequestInsert};
        const TaskId task = start(call, settings);
        // Comes after start(), which resets the log, and must be in place before the form primes
        // its record.
        hookLog.primeAnswer = false;
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
        // Waits 50 milliseconds instead of looking once, so a window that opens late would be
        // caught too.
        QVERIFY(!testing::waitForWindow(procedure, 50));
    }

    // Every field kind shows the buffer and takes the entry back; a display-only field is never
    // taken back. The insert shows the primed value and its caption.
    void fieldsOfEveryKind() {
        FormEnvironment world;
        createOneSupplier();
        const FormSettings settings = testSettings();
        Call call{.request = RequestChange, .code = "P1"};
        const TaskId task = start(call, settings);
        ui::Window* window = testing::waitForWindow(procedure);
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Cambio"));
        // The picture n-12.2 groups thousands with a point and sets decimals off with a comma, so
        // 1234.50 reads 1.234,50.
        QCOMPARE(testing::control(procedure, Saldo).text(), QStringLiteral("1.234,50"));
        // The expected text comes from the same picture as the entry, so the test doesn't fix how
        // d5 writes a date.
        QCOMPARE(testing::control(procedure, Fecha).text(), Picture::parse(u"d5").formatDate(80000));
        QCOMPARE(testing::control(procedure, Credito).value(), 1);
        QCOMPARE(testing::control(procedure, Reclamos).text(), QStringLiteral("-7,25"));

        // Typed with a decimal comma and one decimal; it is stored as 99.50.
        retype(Saldo, "99,5");
        // Day first: this is 5 March 2024, which the check below turns into a day number.
        retype(Fecha, "5/03/24");
        // Clicking a check box from code doesn't move the focus, so it is moved here; that makes
        // the date entry lose it and take in its text. The click then turns the stored 1 into 0.
        testing::control(procedure, Credito).widget()->setFocus();
        qobject_cast<QCheckBox*>(testing::control(procedure, Credito).widget())->click();
        testing::click(procedure, Ok);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        const Stored stored = storedP1();
        QCOMPARE(stored.saldo, QStringLiteral("99.50"));
        QCOMPARE(stored.fecha, dayNumber(QDate(2024, 3, 5)));
        QCOMPARE(stored.credito, 0);
        // Reclamos was shown but keeps its old value through the write.
        QCOMPARE(stored.reclamos, QStringLiteral("-7.25"));
    }

    void helpButtonAsksForTheFormsHelp() {
        FormEnvironment world;
        createOneSupplier();
        const FormSettings settings = testSettings();
        ui::setHelpTopicAction(&recordHelp);
        Call call{.request = RequestChange, .code = "P1"};
        const TaskId task = start(call, settings);
        QVERIFY(testing::waitForWindow(procedure));
        testing::click(procedure, Help);
        // The click is handled through the event loop, so the name may arrive a little later.
        QVERIFY(testing::waitUntil([] { return helpAskedFor == procedure; }));
        // Asking for help must not close the form; Cancel does that afterwards.
        QVERIFY(ui::findWindow(procedure));
        testing::click(procedure, Cancel);
        QVERIFY(waitForTaskEnd(task));
        // The action is shared by the whole program, so it is removed before the next test.
        ui::setHelpTopicAction({});
    }

    void insertShowsThePrimedRecord() {
        FormEnvironment world;
        const FormSettings settings = testSettings();
        Call call{.request = RequestInsert};
        const TaskId task = start(call, settings);
        ui::Window* window = testing::waitForWindow(procedure);
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Nuevo"));
        // This text comes from the prime hook, which shows that priming happens before the window
        // displays the buffer.
        QCOMPARE(testing::control(procedure, Nombre).text(), QStringLiteral("PRIMADO"));
        testing::click(procedure, Cancel);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
        // The environment made the file empty, so zero means the cancelled insert added nothing.
        QCOMPARE(suppliers().size(), std::size_t(0));
    }

    // The validate-all pass accepts the fields in tab order and stops at the first one the
    // instance refuses; nothing is written until all pass.
    void validationStopsThePass() {
        FormEnvironment world;
        createOneSupplier();
        const FormSettings settings = testSettings();
        Call call{.request = RequestChange, .code = "P1"};
        const TaskId task = start(call, settings);
        ui::Window* window = testing::waitForWindow(procedure);
        QVERIFY(window);
        retype(Saldo, "-5");
        // Emptied after the typing, so the log shows just what the click on OK sets off.
        hookLog.validated.clear();
        testing::click(procedure, Ok);
        // The entry already had the focus from the typing, so this condition may hold before the
        // click has been worked through. Waiting for the window's events is what makes the log
        // complete.
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == Saldo; }));
        QVERIFY(testing::waitForEventsHandled(*window));
        // Leaving the entry validates it; then the pass from the first field.
        QCOMPARE(hookLog.validated, (std::vector<int>{Saldo, Codigo, Nombre, Saldo}));
        // The refusal at Saldo comes before any write, so the old balance is still stored.
        QCOMPARE(storedP1().saldo, QStringLiteral("1234.50"));

        retype(Saldo, "5");
        hookLog.validated.clear();
        testing::click(procedure, Ok);
        QVERIFY(waitForTaskEnd(task));
        // With 5 the pass goes on beyond Saldo to Fecha and Credito. Reclamos is missing because a
        // display-only field isn't validated.
        QCOMPARE(hookLog.validated, (std::vector<int>{Saldo, Codigo, Nombre, Saldo, Fecha, Credito}));
        QCOMPARE(call.response, ResponseCompleted);
        QCOMPARE(storedP1().saldo, QStringLiteral("5.00"));
    }

    // An add refused as a duplicate of a key other than the one the instance checks: message 14
    // with the add's error, and the form stays.
    void duplicateTheCheckedKeyDoesNotReport() {
        FormEnvironment world;
        createOneSupplier();
        FormSettings settings = testSettings();
        // The form now checks the name, and OTRO differs from ACME, so its own check finds
        // nothing. The repeated code P1 is then discovered by the store when the record is added.
        settings.uniqueKey = &data::ProveedoRecord::NOMKEY;
        Call call{.request = RequestInsert};
        const TaskId task = start(call, settings);
        ui::Window* window = testing::waitForWindow(procedure);
        QVERIFY(window);
        retype(Codigo, "P1");
        retype(Nombre, "OTRO");
        testing::click(procedure, Ok);
        QCOMPARE(answerMessage("Record Insert Error", ui::ButtonOk),
                 shown("An error was experienced during the update of record.  Error: Creates Duplicate Key "
                       "(40)."));
        // After the message the user is put back on the first field, with the form still open to
        // correct the code.
        QVERIFY(testing::waitUntil([window] { return window->focusedControl() == Codigo; }));
        QVERIFY(ui::findWindow(procedure));
        testing::click(procedure, Cancel);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
        QCOMPARE(suppliers().size(), std::size_t(1));
    }

    // A failed delete asks message 18; Yes tries again without asking for confirmation again.
    void deleteRetriedAfterAFailure() {
        FormEnvironment world;
        createOneSupplier();
        const FormSettings settings = testSettings();
        // The hold starts before the form, and its 2500 milliseconds must cover the confirmation
        // and the delete's attempt to get a frame; otherwise the first delete would succeed.
        Station holder({"hold", "proveedo", "2500"});
        QVERIFY(holder.held());
        Call call{.request = RequestDelete, .code = "P1"};
        const TaskId task = start(call, settings);
        answerMessage("Confirm Delete", ui::ButtonOk);
        QVERIFY(!answerMessage("Transaction Framing Error", ui::ButtonOk).isEmpty());
        // Waits for the station to end before answering Yes, so the second attempt finds the file
        // free.
        QCOMPARE(holder.finish(), 0);
        QCOMPARE(answerMessage("Record Update Error", ui::ButtonYes),
                 shown("An error was experienced deleting this record.  Do you want to try to save again?"));
        // No second confirmation is answered here, so the task can end only if the retry goes
        // straight to the delete.
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        QCOMPARE(suppliers().size(), std::size_t(0));
        QVERIFY(!ui::findWindow(procedure));
    }
};

QTEST_MAIN(RecordFormTest)
#include "record_form_test.moc"
