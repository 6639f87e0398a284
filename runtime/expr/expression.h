#pragma once
// Filter expressions: parsed once into a tree, evaluated once per record.
//
//   orv::expr::Scope scope(&fieldScope); // fieldScope binds "VTA:FECHA" and the other fields
//   scope.bind(u"desdefecha", [&] { return orv::expr::Value::number(reportDate); });
//   const auto filter = orv::expr::Expression::parse(u"vta:FECHA = desdefecha", scope);
//   if (!filter.isValid()) show(filter.error().toString());
//   ... for each record: if (filter.matches(&error)) ...
//
// The grammar is in parser.h, the functions in functions.h, the value rules in value.h, the
// binding rules in scope.h. Names are looked up when the text is parsed: an unknown name is a
// parse error with its position. Nothing here throws: a malformed text gives an invalid
// Expression with an Error, and a failed evaluation (division by zero, a number out of range, a
// name whose scope has been destroyed, a getter that throws) gives an Error.

#include "expr/error.h"
#include "expr/scope.h"
#include "expr/value.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

namespace orv::expr {

class Node;

class Expression {
public:
    Expression() = default; // invalid, with no error: no expression given

    static Expression parse(QStringView text, const Scope& scope);

    bool isValid() const { return root_ != nullptr; }
    // Why parse() failed.
    const Error& error() const { return error_; }
    const QString& text() const { return text_; }

    // The value; nullopt when evaluation failed or the expression is invalid, with the reason in
    // *error when given.
    std::optional<Value> evaluate(Error* error = nullptr) const;
    // Whether a record passes the filter: the value is true (value.h). False when evaluation
    // fails, with the reason in *error when given (left as it is when there is none).
    bool matches(Error* error = nullptr) const;

private:
    std::shared_ptr<const Node> root_; // shared: copies of an expression share the immutable tree
    Error error_;
    QString text_;
};

} // namespace orv::expr
