/*
 * Builds the evaluation tree by recursive descent, with one method for each level of precedence.
 * From loosest to tightest the levels are OR, AND, NOT, comparison, &, + and -, * and /, the
 * signs, and last the operands; each method calls the next tighter one for its operands, and a
 * parenthesis or an argument starts again at parseOr(). Names and functions are resolved on the
 * way, so an unknown one fails here and not during evaluation. The methods share the token index
 * at_ and the counter nesting_. The first fault throws Failure and ends the parse.
 */
#include "expr/parser.h"

#include "expr/lexer.h"

#include <optional>
#include <utility>

namespace orv::expr {
namespace {

struct OperatorSpelling {
    const char16_t* spelling;
    BinaryOperator op;
};

// matchOperator() compares whole tokens, so "<" cannot match the start of "<=" and the order of
// the entries does not matter.
constexpr OperatorSpelling comparisons[] = {
    {u"=", BinaryOperator::Equal},           {u"<>", BinaryOperator::NotEqual},
    {u"~=", BinaryOperator::NotEqual},       {u"<", BinaryOperator::Less},
    {u">", BinaryOperator::Greater},         {u"<=", BinaryOperator::LessOrEqual},
    {u"=<", BinaryOperator::LessOrEqual},    {u">=", BinaryOperator::GreaterOrEqual},
    {u"=>", BinaryOperator::GreaterOrEqual},
};
constexpr OperatorSpelling concatenation[] = {{u"&", BinaryOperator::Concatenate}};
constexpr OperatorSpelling sums[] = {{u"+", BinaryOperator::Add}, {u"-", BinaryOperator::Subtract}};
constexpr OperatorSpelling products[] = {{u"*", BinaryOperator::Multiply}, {u"/", BinaryOperator::Divide}};

QString describe(const Token& token) {
    if (token.kind == TokenKind::End)
        return QStringLiteral("end of expression");
    if (token.kind == TokenKind::Text)
        return QStringLiteral("text '%1'").arg(token.text);
    return QStringLiteral("\"%1\"").arg(token.text);
}

class Parser {
public:
    // The whole text is tokenized before parsing starts, so a bad character near the end is
    // reported ahead of a grammar fault before it.
    Parser(QStringView text, const Scope& scope) : tokens_(tokenize(text)), scope_(scope) {}

    NodePtr run() {
        // A text of blanks also ends up here, and gets position 1 instead of the place after its
        // last blank.
        if (current().kind == TokenKind::End)
            throw Failure{{1, QStringLiteral("empty expression")}};
        NodePtr root = parseOr();
        // Anything left over is a fault: "1 2" parses the 1 and then reports "2" at position 3.
        if (current().kind != TokenKind::End)
            unexpected();
        return root;
    }

private:
    // Counts the nesting of the recursive rules; refuses hostile depth before the stack does.
    class NestingGuard {
    public:
        explicit NestingGuard(Parser& parser) : parser_(parser) {
            // When this throws, the destructor does not run and nesting_ stays raised; that has no
            // effect, as the parse is abandoned.
            if (++parser_.nesting_ > maxDepth)
                parser_.tooDeep();
        }
        ~NestingGuard() { --parser_.nesting_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        Parser& parser_;
    };

    const Token& current() const { return tokens_[at_]; }
    // Callers look at current() first and do not step past the End token, which keeps at_ inside
    // the vector. The reference returned stays valid for the whole parse because tokens_ is not
    // changed after construction.
    const Token& advance() { return tokens_[at_++]; }

    [[noreturn]] void unexpected() const {
        throw Failure{{current().position, QStringLiteral("unexpected %1").arg(describe(current()))}};
    }
    [[noreturn]] void tooDeep() const {
        throw Failure{{current().position, QStringLiteral("expression nested too deeply")}};
    }

    // Only Name tokens qualify, so the quoted text 'and' remains an operand.
    bool atKeyword(QStringView keyword) const {
        return current().kind == TokenKind::Name && current().text.compare(keyword, Qt::CaseInsensitive) == 0;
    }

    // Every node is created through here, because the nesting count does not see long chains:
    // "1+1+1+..." is read by a loop without recursion, yet each step puts the tree one level
    // deeper. Evaluating and destroying the tree both recurse to that depth.
    template <class T, class... Arguments> NodePtr make(Arguments&&... arguments) {
        auto node = std::make_unique<const T>(std::forward<Arguments>(arguments)...);
        if (node->depth() > maxDepth)
            tooDeep();
        return node;
    }

    NodePtr parseOr() {
        // Each parenthesis and each argument passes through parseOr(), so this guard covers them;
        // parseNot() and parseUnary() guard their own recursion.
        NestingGuard guard(*this);
        NodePtr left = parseAnd();
        while (atKeyword(u"OR")) {
            const int position = advance().position;
            // std::move(left) is only a cast here, and the pointer is taken over when the node is
            // constructed. The order in which the arguments are evaluated therefore does not
            // matter, and left still owns its tree if parseAnd() throws.
            left = make<Binary>(position, BinaryOperator::Or, std::move(left), parseAnd());
        }
        return left;
    }

    NodePtr parseAnd() {
        NodePtr left = parseNot();
        while (atKeyword(u"AND")) {
            const int position = advance().position;
            left = make<Binary>(position, BinaryOperator::And, std::move(left), parseNot());
        }
        return left;
    }

    // NOT binds looser than a comparison, so "NOT a = b" means NOT (a = b). It recurses into
    // itself, which lets "NOT NOT a" through.
    NodePtr parseNot() {
        if (!atKeyword(u"NOT") && !atOperator(u"~"))
            return parseComparison();
        NestingGuard guard(*this);
        const int position = advance().position;
        return make<Unary>(position, UnaryOperator::Not, parseNot());
    }

    NodePtr parseComparison() { return parseLeftAssociative(comparisons, &Parser::parseConcatenation); }
    // Concatenation is looser than the sums: 'x' & 1 + 2 joins 'x' with 3.
    NodePtr parseConcatenation() { return parseLeftAssociative(concatenation, &Parser::parseSum); }
    NodePtr parseSum() { return parseLeftAssociative(sums, &Parser::parseProduct); }
    NodePtr parseProduct() { return parseLeftAssociative(products, &Parser::parseUnary); }

    bool atOperator(QStringView spelling) const {
        return current().kind == TokenKind::Operator && current().text == spelling;
    }

    template <std::size_t count>
    std::optional<BinaryOperator> matchOperator(const OperatorSpelling (&spellings)[count]) const {
        for (const OperatorSpelling& candidate : spellings) {
            if (atOperator(candidate.spelling))
                return candidate.op;
        }
        return std::nullopt;
    }

    // Reads operand, operator, operand and so on, folding each step into left. "10 - 4 - 3"
    // becomes (10 - 4) - 3 = 3; grouping from the right would give 9. Operators of one table share
    // a level, so their order in the text decides.
    template <std::size_t count>
    NodePtr parseLeftAssociative(const OperatorSpelling (&spellings)[count], NodePtr (Parser::*operand)()) {
        NodePtr left = (this->*operand)();
        while (const std::optional<BinaryOperator> op = matchOperator(spellings)) {
            const int position = advance().position;
            left = make<Binary>(position, *op, std::move(left), (this->*operand)());
        }
        return left;
    }

    NodePtr parseUnary() {
        // A plus sign creates no node, so the depth check in make() does not notice a run of them
        // and the guard has to.
        if (atOperator(u"+")) {
            NestingGuard guard(*this);
            advance();
            return parseUnary();
        }
        if (!atOperator(u"-"))
            return parsePrimary();
        NestingGuard guard(*this);
        const int position = advance().position;
        // The sign applies before * and /, so "-2 * 3" is (-2) * 3.
        return make<Unary>(position, UnaryOperator::Negate, parseUnary());
    }

    NodePtr parsePrimary() {
        switch (current().kind) {
        case TokenKind::Number:
            return number();
        case TokenKind::Text: {
            const Token& token = advance();
            return make<Literal>(token.position, Value::text(token.text));
        }
        case TokenKind::Name:
            // A name directly before "(" is a function, otherwise a bound name; blanks between
            // them make no difference. Looking one token ahead stays in range because End follows
            // the last name.
            return tokens_[at_ + 1].kind == TokenKind::LeftParen ? call() : name();
        case TokenKind::LeftParen:
            return parenthesised();
        default:
            unexpected();
        }
    }

    NodePtr number() {
        const Token& token = advance();
        const Decimal value = Decimal::fromString(token.text);
        // The lexer checks only the shape of a number; whether it fits a Decimal is found out
        // here.
        if (!value.isValid())
            throw Failure{{token.position, QStringLiteral("number %1 out of range").arg(token.text)}};
        return make<Literal>(token.position, Value::number(value));
    }

    NodePtr name() {
        const Token& token = advance();
        // Reached where an operand is due, as in "a = AND b". The test comes before the lookup, so
        // a binding called "and" cannot be used in an expression.
        if (isKeyword(token.text))
            throw Failure{{token.position, QStringLiteral("unexpected \"%1\"").arg(token.text)}};
        const std::shared_ptr<const Binding> binding = scope_.find(token.text);
        if (!binding)
            throw Failure{{token.position, QStringLiteral("unknown name \"%1\"").arg(token.text)}};
        // The node keeps only a weak reference to the binding, so the tree does not prolong the
        // life of what the scope bound.
        return make<NameReference>(token.position, token.text, binding);
    }

    static bool isKeyword(QStringView text) {
        for (QStringView keyword : {u"AND", u"OR", u"NOT"}) {
            if (text.compare(keyword, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    NodePtr call() {
        const Token& token = advance();
        const Function* function = findFunction(token.text);
        if (!function)
            throw Failure{{token.position, QStringLiteral("unknown function \"%1\"").arg(token.text)}};
        std::vector<NodePtr> arguments = argumentList();
        // The functions rely on this count when they index their arguments. It is tested after the
        // list is parsed, so a fault inside an argument is reported first.
        if (int(arguments.size()) != function->arguments)
            wrongArgumentCount(token, *function);
        return make<Call>(token.position, *function, std::move(arguments));
    }

    [[noreturn]] static void wrongArgumentCount(const Token& token, const Function& function) {
        const QString message = function.arguments == 1 ? QStringLiteral("%1 takes 1 argument")
                                                        : QStringLiteral("%1 takes %2 arguments");
        throw Failure{{token.position, message.arg(QLatin1String(function.name)).arg(function.arguments)}};
    }

    std::vector<NodePtr> argumentList() {
        advance(); // "("
        std::vector<NodePtr> arguments;
        // "()" gives an empty list and leaves the complaint to the count check in call(). After a
        // comma an argument is required, so "(a,)" fails at the closing parenthesis.
        if (current().kind != TokenKind::RightParen) {
            arguments.push_back(parseOr());
            while (current().kind == TokenKind::Comma) {
                advance();
                arguments.push_back(parseOr());
            }
        }
        expectClosing();
        return arguments;
    }

    NodePtr parenthesised() {
        advance(); // "("
        NodePtr inner = parseOr();
        expectClosing();
        // No node stands for the parentheses; the shape of the tree carries the grouping.
        return inner;
    }

    void expectClosing() {
        if (current().kind == TokenKind::RightParen) {
            advance();
            return;
        }
        // At the end of the text the missing parenthesis is named: "(1 + 2" reports it at position
        // 7. Any other token is reported as unexpected.
        if (current().kind == TokenKind::End)
            throw Failure{{current().position, QStringLiteral("missing \")\"")}};
        unexpected();
    }

    std::vector<Token> tokens_;
    // Needed only while parsing; the finished tree does not refer to the scope object itself.
    const Scope& scope_;
    std::size_t at_ = 0;
    int nesting_ = 0;
};

} // namespace

NodePtr parseTree(QStringView text, const Scope& scope) {
    return Parser(text, scope).run();
}

} // namespace orv::expr
