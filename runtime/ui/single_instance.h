#pragma once
// Procedures of which one instance runs at a time (the main menu, the cash register):
//
//   ui::SingleInstance instance("Caja");
//   if (!instance)
//       co_return; // the running one has been brought to the front
//
// The claim lasts until the object is destroyed, normally at the end of the procedure.

#include "tasks/task_runner.h"

#include <QString>

namespace orv::ui {

class SingleInstance {
public:
    // Claims `procedure` for the running task; when another task holds it, brings that task's
    // window of the procedure to the front (it receives FocusRegained) and stays empty.
    explicit SingleInstance(const QString& procedure);
    explicit operator bool() const { return bool(claim_); }

private:
    InstanceClaim claim_;
};

} // namespace orv::ui
