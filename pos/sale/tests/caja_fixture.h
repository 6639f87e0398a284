#pragma once
// The open sale window driven as a cashier drives it: lines typed in through the line form, the
// payment handed over, the window's texts and list cells read back.

#include "form_fixture.h"
#include "tasks/task_runner.h"
#include "ui/window.h"

#include <QString>

namespace orv::pos::test {

inline const QString sale = QStringLiteral("Caja");
inline const QString lineForm = QStringLiteral("RenglonesVta");
inline const QString paymentWindow = QStringLiteral("FormaDePago");

// Caja called with RequestInsert.
Proc sell();

QString text(const QString& procedure, int control);
// `value` typed into the entry and confirmed with Enter.
void enter(const QString& procedure, int control, const QString& value);
// A line typed into the open sale window and confirmed.
bool addLineThrough(const QString& code, const QString& quantity);
// "&Procesar" in the open sale window and the payment handed over.
bool payThrough(const QString& amount);
QString cell(const QString& procedure, int list, int row, int column);
int rows(const QString& procedure, int list);

// A sale window open on a task of its own for the object's life; cancelled at the end if still open.
class Sale {
public:
    Sale();
    ~Sale();
    Sale(const Sale&) = delete;
    Sale& operator=(const Sale&) = delete;
    bool opened() const { return window_ != nullptr; }
    bool addLine(const QString& code, const QString& quantity) { return addLineThrough(code, quantity); }
    bool pay(const QString& amount) { return payThrough(amount); }
    bool closed();
    void end();

private:
    TaskId task_ = 0;
    ui::Window* window_ = nullptr;
};

} // namespace orv::pos::test
