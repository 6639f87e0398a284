#pragma once
// Names made known to filter expressions: fields of open files under their prefixed names
// ("INV:LINEA"), variables under the name they are bound with ("desdefecha",
// "BRW6::Sort1:Reset:vta:OPERACION"). Names compare without regard to case.
//
// Scopes nest: a scope made inside another sees the outer names, and its own names hide outer
// ones of the same spelling. A scope's bindings are released when the scope object is destroyed;
// an expression parsed while a binding existed reports a clear error if it is evaluated later
// (never a dangling read). Destroying an outer scope before an inner one is safe: the outer
// names are then gone for the inner scope too.
//
// Bindings are looked up when an expression is parsed (see Expression), so a name bound in a
// new inner scope after that does not redirect the expression; binding again a name of the same
// scope replaces its getter, also for expressions parsed before.

#include "expr/value.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

namespace orv::expr {

// Reads the current value of a field or variable; called once per evaluation that needs it.
using Getter = std::function<Value()>;

struct Binding {
    QString name; // as bound
    Getter getter;
};

class Scope {
public:
    explicit Scope(const Scope* outer = nullptr);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    void bind(QStringView name, Getter getter);
    // This scope's binding of the name or else the nearest outer one's; null when none.
    std::shared_ptr<const Binding> find(QStringView name) const;

private:
    struct Frame;
    std::shared_ptr<Frame> frame_;
};

} // namespace orv::expr
