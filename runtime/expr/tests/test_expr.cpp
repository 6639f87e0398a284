/*
 * Checks filter expressions end to end: names are bound in a Scope, a text is parsed against it,
 * and the resulting verdict, value or error is compared with the expected one. Most tests are
 * driven by tables, where a slot ending in _data adds the rows and its partner fetches them by
 * column name. Faults of the text are read from the parsed expression itself, faults of evaluation
 * from the Error handed to evaluate() or matches(). Expected positions count characters from 1.
 * Each test builds its own scopes, so no binding carries over from one row to the next.
 */
#include "expr/expression.h"

#include <QTest>
#include <memory>
#include <stdexcept>

using namespace orv;
using orv::expr::Error;
using orv::expr::Expression;
using orv::expr::Scope;
using orv::expr::Value;

namespace {

// Texts stand for text values, whole numbers for numbers (day numbers, operation numbers).
Value valueOf(const QVariant& item) {
    // A string literal in a QVariantList is stored as a QString and becomes a text; whatever else
    // a row holds is read as a whole number, so fractions cannot be passed this way.
    if (item.typeId() == QMetaType::QString)
        return Value::text(item.toString());
    return Value::number(item.toLongLong());
}

// Names and values are paired by index, so values needs at least as many entries as names. Each
// getter owns a copy of its value and stays usable after both lists are gone.
void bindAll(Scope& scope, const QStringList& names, const QVariantList& values) {
    for (qsizetype i = 0; i < names.size(); ++i)
        scope.bind(names[i], [value = valueOf(values[i])] { return value; });
}

QString repeated(const QString& piece, int count) {
    return piece.repeated(count);
}

} // namespace

class ExpressionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds tests by slot name: a _data slot runs before the slot it is named after, which
    // is then called once per row. Renaming one of a pair without the other breaks that link.
    void quotedFilters_data();
    void quotedFilters();
    void parsedOnceEvaluatedPerRecord();
    void evaluate_data();
    void evaluate();
    void filterVerdict_data();
    void filterVerdict();
    void nameCase_data();
    void nameCase();
    void innerScopeHidesOuter();
    void releasedScopeGivesAnError();
    void outerScopeReleasedFirst();
    void rebindingFollowsTheNewGetter();
    void malformed_data();
    void malformed();
    void evaluationErrors_data();
    void evaluationErrors();
    void errorText();
};

void ExpressionTest::quotedFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names"); // bound as the browse and report code bind them
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("passes");

    const QString line = "UPPER(inv:LINEA) = UPPER(lin:LINEA)";
    const QStringList lineNames = {"INV:LINEA", "LIN:LINEA"};
    // UPPER turns í into Í and the comparison drops the trailing blanks, so both sides end up as
    // VÍVERES.
    QTest::newRow("line: same, other case, trailing blanks")
        << line << lineNames << QVariantList{QString::fromUtf8("Víveres   "), QString::fromUtf8("VÍVERES")}
        << true;
    QTest::newRow("line: other line") << line << lineNames << QVariantList{"Licores", "VIVERES"} << false;
    // UPPER keeps ß, so STRAßE is compared with STRASSE and differs. A conversion that expands ß
    // to SS would let this record pass.
    QTest::newRow("line: sharp s has no capital")
        << line << lineNames << QVariantList{QString::fromUtf8("Straße"), "STRASSE"} << false;

    // The colons belong to the name: everything from BRW6 to OPERACION is looked up as one name.
    const QString saleLines = "dvt:OPERACION = BRW6::Sort1:Reset:vta:OPERACION";
    const QStringList saleNames = {"DVT:OPERACION", "BRW6::Sort1:Reset:vta:OPERACION"};
    QTest::newRow("sale lines: same operation") << saleLines << saleNames << QVariantList{1234, 1234} << true;
    QTest::newRow("sale lines: other operation")
        << saleLines << saleNames << QVariantList{1235, 1234} << false;

    const QString receiptLines = "dvt:OPERACION = vta:OPERACION";
    const QStringList receiptNames = {"DVT:OPERACION", "VTA:OPERACION"};
    QTest::newRow("receipt lines: same operation")
        << receiptLines << receiptNames << QVariantList{1234, 1234} << true;
    QTest::newRow("receipt lines: other operation")
        << receiptLines << receiptNames << QVariantList{1233, 1234} << false;

    const QString dayFilter = "vta:FECHA = desdefecha";
    QTest::newRow("sales of the day: same day")
        << dayFilter << QStringList{"VTA:FECHA", "desdefecha"} << QVariantList{81234, 81234} << true;
    QTest::newRow("sales of the day: day after")
        << dayFilter << QStringList{"VTA:FECHA", "desdefecha"} << QVariantList{81235, 81234} << false;

    const QString month = "UPPER(cvv:MESANO) = UPPER(mesalfa)";
    const QStringList monthNames = {"CVV:MESANO", "mesalfa"};
    // These are texts, so the slash divides nothing; "3/24 " equals "3/24" once its trailing blank
    // is dropped.
    QTest::newRow("month: same month") << month << monthNames << QVariantList{"3/24 ", "3/24"} << true;
    // Whole texts are compared, so 1/24 being the tail of 11/24 is no match.
    QTest::newRow("month: 11/24 is not 1/24")
        << month << monthNames << QVariantList{"11/24", "1/24"} << false;

    const QString reportLines = "UPPER(ffd:NUMERO) = UPPER(nnumfac)";
    QTest::newRow("report invoice lines: same number")
        << reportLines << QStringList{"FFD:NUMERO", "nnumfac"} << QVariantList{"a-001     ", "A-001"} << true;
    QTest::newRow("report invoice lines: other number")
        << reportLines << QStringList{"FFD:NUMERO", "nnumfac"} << QVariantList{"A-002", "A-001"} << false;

    const QString invoices = "UPPER(fac:PROVEEDOR) = UPPER(BRW6::Sort1:Reset:pro:CODIGO)";
    const QStringList invoiceNames = {"FAC:PROVEEDOR", "BRW6::Sort1:Reset:pro:CODIGO"};
    QTest::newRow("supplier's invoices: same supplier")
        << invoices << invoiceNames << QVariantList{"prov01", "PROV01    "} << true;
    // Only trailing blanks are dropped; a leading one takes part in the comparison and makes the
    // codes differ.
    QTest::newRow("supplier's invoices: leading blank differs")
        << invoices << invoiceNames << QVariantList{" PROV01", "PROV01"} << false;

    const QString workingDay = "vta:FECHA = com:Fecha";
    QTest::newRow("working day: same day")
        << workingDay << QStringList{"VTA:FECHA", "COM:FECHA"} << QVariantList{81234, 81234} << true;
    QTest::newRow("working day: no date")
        << workingDay << QStringList{"VTA:FECHA", "COM:FECHA"} << QVariantList{0, 81234} << false;

    QTest::newRow("products of a supplier")
        << "UPPER(inv:PROVEEDOR) = UPPER(pro:CODIGO)" << QStringList{"INV:PROVEEDOR", "PRO:CODIGO"}
        << QVariantList{"Polar", "POLAR"} << true;
    // Both sides are texts, so the leading zeros count as characters and just the trailing blanks
    // are ignored.
    QTest::newRow("lines of an invoice")
        << "UPPER(ffd:NUMERO) = UPPER(fac:NUMERO)" << QStringList{"FFD:NUMERO", "FAC:NUMERO"}
        << QVariantList{"0001234", "0001234   "} << true;
}

void ExpressionTest::quotedFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QFETCH(QVariantList, values);
    QFETCH(bool, passes);
    Scope scope;
    bindAll(scope, names, values);
    const Expression expression = Expression::parse(filter, scope);
    QVERIFY2(expression.isValid(), qPrintable(expression.error().toString()));
    Error error;
    QCOMPARE(expression.matches(&error), passes);
    // matches() also returns false when evaluation fails, so the empty message is what tells a
    // record that was filtered out from an error.
    QCOMPARE(error.message, QString());
}

void ExpressionTest::parsedOnceEvaluatedPerRecord() {
    // Declared before the scopes because the getter below refers to it, and it has to live as long
    // as that getter can be called.
    int recordDate = 0;
    Scope fields;
    fields.bind(u"VTA:FECHA", [&recordDate] { return Value::number(recordDate); });
    Scope report(&fields);
    report.bind(u"desdefecha", [] { return Value::number(81234); });
    // The text is parsed in the inner scope, which finds desdefecha itself and vta:FECHA through
    // its outer scope.
    const Expression filter = Expression::parse(u"vta:FECHA = desdefecha", report);
    QVERIFY(filter.isValid());
    QList<int> passed;
    // The expression is not parsed again inside the loop, so each verdict depends on the getter
    // being called anew. Of the six dates the three equal to 81234 pass; a value kept from the
    // first evaluation, 81233, would let none through.
    for (int date : {81233, 81234, 81234, 81235, 0, 81234}) {
        recordDate = date;
        if (filter.matches())
            passed.append(date);
    }
    QCOMPARE(passed, (QList<int>{81234, 81234, 81234}));
}

void ExpressionTest::evaluate_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<QString>("expected"); // numbers compare as numbers, texts exactly

    // Comparisons and logical operators belong here too, since their truth values are the numbers
    // 1 and 0.
    const auto number = [](const char* name, const char* text, const char* result) {
        QTest::newRow(name) << QString::fromUtf8(text) << true << QString::fromUtf8(result);
    };
    const auto text = [](const char* name, const char* text, const char* result) {
        QTest::newRow(name) << QString::fromUtf8(text) << false << QString::fromUtf8(result);
    };
    number("product before sum", "1 + 2 * 3", "7");
    number("parentheses first", "(1 + 2) * 3", "9");
    // Grouping shows in the result: (10 - 4) - 3 is 3, while 10 - (4 - 3) would be 9. In the next
    // row (8 / 2) / 2 is 2, while 8 / (2 / 2) would be 8.
    number("subtraction groups left", "10 - 4 - 3", "3");
    number("division groups left", "8 / 2 / 2", "2");
    number("unary minus", "-2 * -3", "6");
    // The minus applies to the 2 alone, giving -6 + 1 = -5; applied to the whole sum it would give
    // -7.
    number("unary minus before product", "- 2 * 3 + 1", "-5");
    number("unary plus", "+4 - +1", "3");
    // In binary floating point 0.1 + 0.2 is not exactly 0.3, so this row holds only with decimal
    // arithmetic.
    number("exact decimals", "0.1 + 0.2 = 0.3", "1");
    number("division keeps places", "7 / 2", "3.5");
    number("division rounds", "2 / 3", "0.666667");
    number("literal places", "12.50 = 12.5", "1");
    // The sum is formed first, 3, and then joined with x. Were & the tighter one, 1 would be added
    // to the text 2x.
    text("concatenation after sum", "1 + 2 & 'x'", "3x");
    // Places do not matter when numbers are compared, as the row for 12.50 shows, but they are
    // kept when a number is written out as text.
    text("concatenation writes places", "1.50 & '|'", "1.50|");
    number("comparison after concatenation", "'a' & 'b' = 'ab'", "1");
    // 3 > 2 yields the number 1, which becomes the left operand of the second comparison, 1 = 1.
    number("comparisons group left", "3 > 2 = 1", "1");
    // Read as (0 AND 1) OR 1, which is 1; with OR first it would be 0 AND 1, which is 0. The next
    // row turns the order round: 1 OR (1 AND 0) is 1, and plain left to right reading would give
    // 0.
    number("AND before OR", "1 = 2 AND 1 = 1 OR 1 = 1", "1");
    number("OR after AND", "1 = 1 OR 1 = 1 AND 1 = 2", "1");
    number("parentheses around OR", "(1 = 1 OR 1 = 1) AND 1 = 2", "0");
    // NOT takes the whole comparison, NOT (1 = 2), giving 1; on the 1 alone it would leave 0 = 2,
    // which is 0.
    number("NOT looser than comparison", "NOT 1 = 2", "1");
    // Read as (NOT 1 = 1) AND 1 = 2, which is 0; a NOT over the whole text would give 1.
    number("NOT tighter than AND", "NOT 1 = 1 AND 1 = 2", "0");
    number("tilde is NOT", "~ 0", "1");
    number("keywords in any case", "1 = 1 and not 2 = 3 Or 0", "1");
    // Evaluating the right side would fail with a division by zero, so getting a value at all
    // proves that it was skipped.
    number("AND does not evaluate past false", "1 = 2 AND 1 / 0 = 1", "0");
    number("OR does not evaluate past true", "1 = 1 OR 1 / 0 = 1", "1");
    number("not equal", "1 <> 2", "1");
    number("tilde not equal ignores trailing blanks", "'a' ~= 'a '", "0");
    number("less or equal", "2 <= 2", "1");
    number("less or equal reversed", "3 =< 2", "0");
    number("greater or equal", "2 >= 3", "0");
    number("greater or equal reversed", "3 => 3", "1");
    number("trailing blanks ignored", "'abc  ' = 'abc'", "1");
    number("leading blanks count", "'  abc' = 'abc'", "0");
    number("empty equals blanks", "'' = '   '", "1");
    number("case counts", "'abc' = 'ABC'", "0");
    number("trailing blanks ignored in order", "'ab ' < 'ab'", "0");
    // One number among the two operands is enough for a comparison by value, provided that the
    // text reads as a number.
    number("numeric text equals number", "'10' = 10", "1");
    number("numeric text with blanks and places", "' 10.00 ' = 10", "1");
    number("numeric text orders as number", "'9' < 10", "1");
    number("number and other numeric text", "10 = '10.5'", "0");
    // With two texts the characters decide, so 10 and 10.0 differ here, and in the next row 9
    // comes after 10 because the character 9 is above 1.
    number("two texts compare as texts", "'10' = '10.0'", "0");
    number("two texts order as texts", "'9' > '10'", "1");
    // Here abc is compared as text with "0". Arithmetic instead takes it as 0, which is why 'abc'
    // + 1 further down is 1.
    number("text that is no number", "'abc' = 0", "0");
    number("text that is no number orders as text", "'abc' > 5", "1");
    // In Windows-1252 Ÿ is byte 9F and ÿ is byte FF, so Ÿ comes first. Their Unicode values, 0178
    // and 00FF, would give the opposite order.
    number("code page byte order", "'Ÿ' < 'ÿ'", "1");
    text("upper through the code page", "UPPER('ñandú àÿ šœž')", "ÑANDÚ ÀŸ ŠŒŽ");
    // Neither letter has a capital in Windows-1252: the Unicode capital of µ is a Greek letter
    // outside the code page.
    text("upper leaves sharp s and micro", "UPPER('straße µ')", "STRAßE µ");
    text("upper of a number", "UPPER(12)", "12");
    text("function names in any case", "upper('a') & Clip('b ')", "Ab");
    text("clip", "CLIP('ab  ') & 'c'", "abc");
    // LEFT moves the leading blanks to the end instead of removing them, so the length stays 4;
    // the bar makes them visible.
    text("left", "LEFT('  ab') & '|'", "ab  |");
    text("sub", "SUB('abcdef', 2, 3)", "bcd");
    // SUB counts from 1. Start 0 with length 2 covers positions 0 and 1, of which only position 1
    // exists, hence "a".
    text("sub before the start", "SUB('abc', 0, 2)", "a");
    text("sub past the end", "SUB('abc', 3, 10)", "c");
    text("sub outside", "SUB('abc', 5, 1)", "");
    text("sub with text numbers", "SUB('abcdef', '2', '2')", "bc");
    text("doubled quote", "'it''s'", "it's");
    text("keeps trailing blanks", "'ab  '", "ab  ");
    number("numeric text in arithmetic", "'12' + 1", "13");
    number("other text in arithmetic", "'abc' + 1", "1");
    number("blanks between tokens", "\t1\n+\r\n2 ", "3");
}

void ExpressionTest::evaluate() {
    QFETCH(QString, expression);
    QFETCH(bool, isNumber);
    QFETCH(QString, expected);
    Scope scope;
    const Expression parsed = Expression::parse(expression, scope);
    QVERIFY2(parsed.isValid(), qPrintable(parsed.error().toString()));
    Error error;
    const std::optional<Value> value = parsed.evaluate(&error);
    QVERIFY2(value, qPrintable(error.toString()));
    // The kind is checked first because toText() also writes out numbers: a number 12 would
    // otherwise pass for the text "12".
    QCOMPARE(value->isNumber(), isNumber);
    if (isNumber)
        QCOMPARE(value->numeric(), Decimal::fromString(expected));
    else
        QCOMPARE(value->toText(), expected);
}

void ExpressionTest::filterVerdict_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("passes");
    QTest::newRow("text") << "'abc'" << true;
    QTest::newRow("blank text") << "'   '" << false;
    QTest::newRow("empty text") << "''" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("zero with places") << "0.00" << false;
    QTest::newRow("negative") << "-1" << true;
    // Fails if the number is cut to a whole one before it is tested against 0.
    QTest::newRow("fraction") << "0.01" << true;
}

void ExpressionTest::filterVerdict() {
    QFETCH(QString, expression);
    QFETCH(bool, passes);
    Scope scope;
    QCOMPARE(Expression::parse(expression, scope).matches(), passes);
}

void ExpressionTest::nameCase_data() {
    QTest::addColumn<QString>("boundAs");
    QTest::addColumn<QString>("written");
    QTest::newRow("field as declared, written in lower case") << "COM:FECHA"
                                                              << "com:fecha";
    QTest::newRow("field in mixed case") << "COM:FECHA"
                                         << "Com:Fecha";
    QTest::newRow("variable in upper case") << "desdefecha"
                                            << "DESDEFECHA";
    QTest::newRow("reset field") << "BRW6::Sort1:Reset:vta:OPERACION"
                                 << "brw6::SORT1:reset:VTA:operacion";
}

void ExpressionTest::nameCase() {
    QFETCH(QString, boundAs);
    QFETCH(QString, written);
    Scope scope;
    scope.bind(boundAs, [] { return Value::number(42); });
    // The comparison with 42 passes only when the differently spelled name reaches the bound
    // getter, so it checks more than the lookup succeeding.
    const Expression expression = Expression::parse(written + " = 42", scope);
    QVERIFY2(expression.isValid(), qPrintable(expression.error().toString()));
    QVERIFY(expression.matches());
}

void ExpressionTest::innerScopeHidesOuter() {
    Scope outer;
    outer.bind(u"mesalfa", [] { return Value::text("3/24"); });
    outer.bind(u"INV:LINEA", [] { return Value::text("Licores"); });
    Scope inner(&outer);
    // Written in another case than the outer name, because hiding goes by the upper-cased key. The
    // outer scope keeps its own value, as the checks below show.
    inner.bind(u"MESALFA", [] { return Value::text("4/24"); });
    QCOMPARE(Expression::parse(u"mesalfa", inner).evaluate()->toText(), QStringLiteral("4/24"));
    QCOMPARE(Expression::parse(u"mesalfa", outer).evaluate()->toText(), QStringLiteral("3/24"));
    QCOMPARE(Expression::parse(u"inv:LINEA", inner).evaluate()->toText(), QStringLiteral("Licores"));
}

void ExpressionTest::releasedScopeGivesAnError() {
    Scope outer;
    outer.bind(u"nnumfac", [] { return Value::text("A-001"); });
    Expression kept;
    {
        // The block ends the life of inner while kept, assigned inside it, lives on with a name
        // whose binding is gone.
        Scope inner(&outer);
        inner.bind(u"nnumfac", [] { return Value::text("B-002"); });
        kept = Expression::parse(u"UPPER(nnumfac) = 'B-002'", inner);
        QVERIFY(kept.matches());
    }
    Error error;
    // The outer scope still binds nnumfac, but the expression must not switch to it: A-001 belongs
    // to a different variable, so the evaluation has to fail.
    QCOMPARE(kept.evaluate(&error), std::nullopt);
    // UPPER( takes six characters, so the name starts at 7.
    QCOMPARE(error.position, 7);
    QCOMPARE(error.message, QStringLiteral("name \"nnumfac\" is no longer bound"));
    QVERIFY(!kept.matches());
    QCOMPARE(Expression::parse(u"nnumfac", outer).evaluate()->toText(), QStringLiteral("A-001"));
}

void ExpressionTest::outerScopeReleasedFirst() {
    auto outer = std::make_unique<Scope>();
    outer->bind(u"COM:FECHA", [] { return Value::number(81234); });
    Scope inner(outer.get());
    inner.bind(u"desdefecha", [] { return Value::number(81234); });
    const Expression both = Expression::parse(u"com:Fecha = desdefecha", inner);
    QVERIFY(both.matches());
    // The outer frame itself survives through the link from inner, but without its names.
    outer.reset();
    Error error;
    QVERIFY(!both.matches(&error));
    // The message quotes the name as the expression spells it, com:Fecha, not as it was bound.
    QCOMPARE(error.message, QStringLiteral("name \"com:Fecha\" is no longer bound"));
    QVERIFY(Expression::parse(u"desdefecha = 81234", inner).matches());
    // A text parsed now finds no binding at all, so it is refused as an unknown name at parsing,
    // unlike the older expression, which fails at evaluation.
    const Expression gone = Expression::parse(u"com:Fecha", inner);
    QVERIFY(!gone.isValid());
    QCOMPARE(gone.error().message, QStringLiteral("unknown name \"com:Fecha\""));
}

void ExpressionTest::rebindingFollowsTheNewGetter() {
    Scope scope;
    scope.bind(u"desdefecha", [] { return Value::number(1); });
    const Expression expression = Expression::parse(u"desdefecha", scope);
    // The same name in another case replaces the getter of the existing binding, so the expression
    // parsed before gives 2.
    scope.bind(u"DESDEFECHA", [] { return Value::number(2); });
    QCOMPARE(expression.evaluate()->numeric(), Decimal(2));

    // A name bound in a new inner scope after parsing does not redirect the expression.
    Scope inner(&scope);
    inner.bind(u"desdefecha", [] { return Value::number(3); });
    QCOMPARE(expression.evaluate()->numeric(), Decimal(2));
}

void ExpressionTest::malformed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position"); // 0: wherever the limit is reached
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << "" << 1 << "empty expression";
    QTest::newRow("blanks only") << "   " << 1 << "empty expression";
    // When something is missing at the end, the position is one past the last character: the text
    // has 16 characters, the fault is at 17.
    QTest::newRow("missing closing parenthesis") << "(inv:LINEA = 'x'" << 17 << "missing \")\"";
    QTest::newRow("missing closing of a call") << "UPPER(inv:LINEA = 'x'" << 22 << "missing \")\"";
    QTest::newRow("extra closing parenthesis") << "inv:LINEA = 'x')" << 16 << "unexpected \")\"";
    QTest::newRow("unknown name") << "UPPER(inv:LINEAS) = 'x'" << 7 << "unknown name \"inv:LINEAS\"";
    // BRW6::Sort1 is not bound either and stands at position 1, yet the fault expected is the
    // stray colon at 13.
    QTest::newRow("name cut at a blank") << "BRW6::Sort1 :Reset" << 13 << "unexpected character \":\"";
    QTest::newRow("unknown function") << "UPPERCASE(inv:LINEA)" << 1 << "unknown function \"UPPERCASE\"";
    // A wrong number of arguments is reported at the function's name, not at the surplus or
    // missing argument.
    QTest::newRow("too many arguments") << "UPPER(inv:LINEA, 1)" << 1 << "UPPER takes 1 argument";
    QTest::newRow("too few arguments") << "SUB('abc')" << 1 << "SUB takes 3 arguments";
    QTest::newRow("trailing garbage")
        << "vta:FECHA = desdefecha desdefecha" << 24 << "unexpected \"desdefecha\"";
    QTest::newRow("trailing text") << "vta:FECHA = 1 'x'" << 15 << "unexpected text 'x'";
    QTest::newRow("missing operand") << "vta:FECHA =" << 12 << "unexpected end of expression";
    QTest::newRow("doubled operator") << "vta:FECHA = = 1" << 13 << "unexpected \"=\"";
    // The position is that of the opening quote, 13, and not the end of the text where the search
    // for its partner stopped.
    QTest::newRow("text without closing quote")
        << "inv:LINEA = 'abc" << 13 << "text without its closing quote";
    QTest::newRow("unknown character") << "inv:LINEA # 1" << 11 << "unexpected character \"#\"";
    QTest::newRow("double quotes") << "inv:LINEA = \"x\"" << 13 << "unexpected character \"\"\"";
    QTest::newRow("keyword as operand") << "1 = AND" << 5 << "unexpected \"AND\"";
    QTest::newRow("empty parentheses") << "()" << 2 << "unexpected \")\"";
    QTest::newRow("comma outside a call") << "1, 2" << 2 << "unexpected \",\"";
    QTest::newRow("number out of range")
        << "99999999999999999999 = 1" << 1 << "number 99999999999999999999 out of range";
    // This row and the next four go far past maxDepth, each by another route; without the limit,
    // recursion this deep could exhaust the stack.
    QTest::newRow("deep parentheses")
        << repeated("(", 100000) + "1" + repeated(")", 100000) << 0 << "expression nested too deeply";
    QTest::newRow("deep calls") << repeated("UPPER(", 50000) + "'a'" + repeated(")", 50000) << 0
                                << "expression nested too deeply";
    QTest::newRow("deep minus") << repeated("-", 100000) + "1" << 0 << "expression nested too deeply";
    QTest::newRow("deep NOT") << repeated("NOT ", 100000) + "1" << 0 << "expression nested too deeply";
    // No parentheses are needed for depth: grouping to the left turns 1 + 1 + 1 into (1 + 1) + 1,
    // so the tree gets one level deeper with each further operator.
    QTest::newRow("long chain") << "1" + repeated(" + 1", 100000) << 0 << "expression nested too deeply";
    // Length alone is no nesting, so a million characters in one name give the ordinary message
    // with the name in full.
    QTest::newRow("long name") << repeated("a", 1000000) << 1
                               << "unknown name \"" + repeated("a", 1000000) + "\"";
    QTest::newRow("long text unclosed")
        << "'" + repeated("a", 1000000) << 1 << "text without its closing quote";
}

void ExpressionTest::malformed() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, message);
    Scope scope;
    // These names are bound so that the rows using them fail for their own fault and not for an
    // unknown name; the values play no part.
    bindAll(scope, {"INV:LINEA", "VTA:FECHA", "desdefecha"}, {"x", 1, 1});
    const Expression expression = Expression::parse(text, scope);
    QVERIFY(!expression.isValid());
    QCOMPARE(expression.error().message, message);
    if (position > 0)
        QCOMPARE(expression.error().position, position);
    else
        QVERIFY(expression.error().position > 0);
    Error error;
    // An expression that failed to parse can still be asked for a verdict: it answers false and
    // hands on its parse error.
    QVERIFY(!expression.matches(&error));
    QCOMPARE(error.message, message);
}

void ExpressionTest::evaluationErrors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");
    // A failed operation is reported at its operator: the slash is character 3 here and 4 in the
    // next row, and the asterisk below is character 21.
    QTest::newRow("division by zero") << "1 / (2 - 2)" << 3 << "division by zero";
    QTest::newRow("division by a zero field") << "10 / inv:EXISTENCIA" << 4 << "division by zero";
    QTest::newRow("product out of range") << "9000000000000000000 * 10" << 21 << "number out of range";
    QTest::newRow("getter that throws")
        << "UPPER(boom) = 'x'" << 7 << "reading \"boom\" failed: broken record";
}

void ExpressionTest::evaluationErrors() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, message);
    Scope scope;
    scope.bind(u"INV:EXISTENCIA", [] { return Value::number(0); });
    // The return type has to be spelled out, since a lambda that only throws would be deduced to
    // return void and would not convert to a Getter.
    scope.bind(u"boom", []() -> Value { throw std::runtime_error("broken record"); });
    const Expression expression = Expression::parse(text, scope);
    // These texts are well formed, so even a division by the constant 2 - 2 is accepted here and
    // fails only when evaluated.
    QVERIFY2(expression.isValid(), qPrintable(expression.error().toString()));
    Error error;
    QCOMPARE(expression.evaluate(&error), std::nullopt);
    QCOMPARE(error.position, position);
    QCOMPARE(error.message, message);
}

void ExpressionTest::errorText() {
    Scope scope;
    QCOMPARE(Expression::parse(u"1 = zz", scope).error().toString(),
             QStringLiteral("unknown name \"zz\" at position 5"));
    // A default-made Expression carries an empty error, which gives an empty string without any
    // position.
    QCOMPARE(Expression().error().toString(), QString());
}

QTEST_GUILESS_MAIN(ExpressionTest)
#include "test_expr.moc"
