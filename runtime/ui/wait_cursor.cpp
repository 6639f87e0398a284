/*
 * Pushes the wait cursor for an object's lifetime, and offers the system beep.
 */
#include "ui/wait_cursor.h"

#include <QApplication>

namespace orv::ui {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

void beep() {
    QApplication::beep();
}

} // namespace orv::ui
