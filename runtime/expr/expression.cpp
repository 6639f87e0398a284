/*
 * Turns failures thrown by the parser and the evaluator into Error values. parse() keeps either
 * the tree or the reason there is none, evaluate() runs the tree, and matches() narrows the value
 * to a yes or no. The reason kept by a failed parse() is handed out again by later evaluate()
 * calls.
 */
#include "expr/expression.h"

#include "expr/parser.h"

#include <new>

namespace orv::expr {
namespace {

void report(Error* destination, Error error) {
    if (destination)
        *destination = std::move(error);
}

} // namespace

Expression Expression::parse(QStringView text, const Scope& scope) {
    Expression expression;
    expression.text_ = text.toString();
    try {
        expression.root_ = parseTree(text, scope);
    } catch (const Failure& failure) {
        // root_ stays null here, which is what isValid() and evaluate() test.
        expression.error_ = failure.error;
    } catch (const std::bad_alloc&) {
        expression.error_ = {0, QStringLiteral("expression too large")};
    }
    return expression;
}

std::optional<Value> Expression::evaluate(Error* error) const {
    if (!root_) {
        report(error, error_);
        return std::nullopt;
    }
    try {
        return root_->evaluate();
    } catch (const Failure& failure) {
        report(error, failure.error);
    } catch (const std::exception& exception) {
        report(error, {0, QString::fromLocal8Bit(exception.what())});
    } catch (...) {
        report(error, {0, QStringLiteral("evaluation failed")});
    }
    return std::nullopt;
}

bool Expression::matches(Error* error) const {
    const std::optional<Value> value = evaluate(error);
    return value && value->isTrue();
}

} // namespace orv::expr
