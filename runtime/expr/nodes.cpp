/*
 * Evaluates the tree built by the parser, each node asking its children for their values and
 * combining them. Leaves give a stored literal or call the getter of a bound name. Faults leave
 * through Node::fail(), which adds the position of the node, so "10 / 0" is reported at position
 * 4, where the operator stands. Nodes hold no result between runs, so a name is read anew at each
 * evaluation that reaches it.
 */
#include "expr/nodes.h"

#include "expr/error.h"

#include <algorithm>

namespace orv::expr {
namespace {

// Places kept by a division, unless an operand has more.
constexpr int divisionPlaces = 6;

// A value that has no number counts as 0 in arithmetic instead of failing.
Decimal numberOf(const Value& value) {
    return value.numeric().value_or(Decimal(0));
}

int depthOf(const std::vector<NodePtr>& nodes) {
    int depth = 0;
    for (const NodePtr& node : nodes)
        depth = std::max(depth, node->depth());
    return depth + 1;
}

} // namespace

void Node::fail(const QString& message) const {
    throw Failure{{position_, message}};
}

Value NameReference::evaluate() const {
    // The tree holds bindings weakly, so a destroyed scope shows up here as a null pointer. The
    // locked pointer also keeps the getter alive while it runs.
    const std::shared_ptr<const Binding> binding = binding_.lock();
    if (!binding || !binding->getter)
        fail(QStringLiteral("name \"%1\" is no longer bound").arg(name_));
    try {
        return binding->getter();
    } catch (const std::exception& exception) {
        // Thrown from a handler, this Failure is not caught by the catch (...) below, so its
        // message survives.
        fail(
            QStringLiteral("reading \"%1\" failed: %2").arg(name_, QString::fromLocal8Bit(exception.what())));
    } catch (...) {
        fail(QStringLiteral("reading \"%1\" failed").arg(name_));
    }
}

Value Unary::evaluate() const {
    const Value operand = operand_->evaluate();
    if (op_ == UnaryOperator::Not)
        return Value::truth(!operand.isTrue());
    return Value::number(-numberOf(operand));
}

// The base class is initialised first, so both depths are read before the operands are moved into
// the members.
Binary::Binary(int position, BinaryOperator op, NodePtr left, NodePtr right)
    : Node(position, std::max(left->depth(), right->depth()) + 1), op_(op), left_(std::move(left)),
      right_(std::move(right)) {}

Value Binary::evaluate() const {
    switch (op_) {
    case BinaryOperator::Or:
    case BinaryOperator::And:
        return logical();
    case BinaryOperator::Concatenate:
        return Value::text(left_->evaluate().toText() + right_->evaluate().toText());
    case BinaryOperator::Add:
    case BinaryOperator::Subtract:
    case BinaryOperator::Multiply:
    case BinaryOperator::Divide:
        return arithmetic();
    // The six comparisons arrive here. A new operator needs its own case, or comparison() would
    // treat it as >=.
    default:
        return comparison();
    }
}

Value Binary::logical() const {
    const bool left = left_->evaluate().isTrue();
    // A true left side settles OR and a false one settles AND, leaving the right side unevaluated.
    // Thus "n <> 0 AND 10 / n > 2" does not divide when n is 0.
    if (left == (op_ == BinaryOperator::Or))
        return Value::truth(left);
    return Value::truth(right_->evaluate().isTrue());
}

Value Binary::comparison() const {
    const int order = compare(left_->evaluate(), right_->evaluate());
    switch (op_) {
    case BinaryOperator::Equal:
        return Value::truth(order == 0);
    case BinaryOperator::NotEqual:
        return Value::truth(order != 0);
    case BinaryOperator::Less:
        return Value::truth(order < 0);
    case BinaryOperator::Greater:
        return Value::truth(order > 0);
    case BinaryOperator::LessOrEqual:
        return Value::truth(order <= 0);
    default:
        return Value::truth(order >= 0);
    }
}

Value Binary::arithmetic() const {
    const Decimal a = numberOf(left_->evaluate());
    const Decimal b = numberOf(right_->evaluate());
    Decimal result;
    switch (op_) {
    case BinaryOperator::Add:
        result = a + b;
        break;
    case BinaryOperator::Subtract:
        result = a - b;
        break;
    case BinaryOperator::Multiply:
        result = a * b;
        break;
    default:
        if (b.isZero())
            fail(QStringLiteral("division by zero"));
        // The quotient of 1 / 3 is asked for with 6 places, that of 0.12345678 / 2 with 8.
        result = a.divided(b, std::max({divisionPlaces, a.places(), b.places()}));
    }
    // Decimal marks an overflow by becoming invalid, so one test serves all four operators.
    if (!result.isValid())
        fail(QStringLiteral("number out of range"));
    return Value::number(result);
}

// As in Binary, the depth is taken before the arguments are moved.
Call::Call(int position, const Function& function, std::vector<NodePtr> arguments)
    : Node(position, depthOf(arguments)), function_(function), arguments_(std::move(arguments)) {}

Value Call::evaluate() const {
    std::vector<Value> values;
    values.reserve(arguments_.size());
    for (const NodePtr& argument : arguments_)
        values.push_back(argument->evaluate());
    return function_.apply(values);
}

} // namespace orv::expr
