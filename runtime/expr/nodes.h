#pragma once
// The parsed form of an expression: an immutable tree evaluated once per record. Evaluation
// throws Failure (caught by Expression) for a division by zero, a number out of range, a name
// no longer bound and a getter that throws.

#include "expr/functions.h"
#include "expr/scope.h"
#include "expr/value.h"

#include <memory>
#include <vector>

namespace orv::expr {

class Node {
public:
    Node(int position, int depth) : position_(position), depth_(depth) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual Value evaluate() const = 0;
    int position() const { return position_; }
    // 1 for a leaf; the parser bounds it so that evaluation cannot exhaust the stack.
    int depth() const { return depth_; }

protected:
    [[noreturn]] void fail(const QString& message) const;

private:
    int position_;
    int depth_;
};

using NodePtr = std::unique_ptr<const Node>;

class Literal final : public Node {
public:
    Literal(int position, Value value) : Node(position, 1), value_(std::move(value)) {}
    Value evaluate() const override { return value_; }

private:
    Value value_;
};

class NameReference final : public Node {
public:
    NameReference(int position, QString name, const std::shared_ptr<const Binding>& binding)
        : Node(position, 1), name_(std::move(name)), binding_(binding) {}
    Value evaluate() const override;

private:
    QString name_; // as written in the expression
    std::weak_ptr<const Binding> binding_;
};

enum class UnaryOperator { Negate, Not };

class Unary final : public Node {
public:
    Unary(int position, UnaryOperator op, NodePtr operand)
        : Node(position, operand->depth() + 1), op_(op), operand_(std::move(operand)) {}
    Value evaluate() const override;

private:
    UnaryOperator op_;
    NodePtr operand_;
};

enum class BinaryOperator {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    Concatenate,
    Add,
    Subtract,
    Multiply,
    Divide
};

class Binary final : public Node {
public:
    Binary(int position, BinaryOperator op, NodePtr left, NodePtr right);
    Value evaluate() const override;

private:
    Value logical() const;
    Value comparison() const;
    Value arithmetic() const;

    BinaryOperator op_;
    NodePtr left_;
    NodePtr right_;
};

class Call final : public Node {
public:
    Call(int position, const Function& function, std::vector<NodePtr> arguments);
    Value evaluate() const override;

private:
    const Function& function_;
    std::vector<NodePtr> arguments_;
};

} // namespace orv::expr
