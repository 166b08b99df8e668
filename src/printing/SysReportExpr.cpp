/*
 * Turns the text of a report expression into a tree and computes that tree against the current
 * state of a report. TRepExpr::compile runs a recursive-descent parser that holds one token at a
 * time, with one parse method per level of precedence, and any syntax error leaves it as a thrown
 * TParseError that compile turns into a message and position. rep_Eval walks the finished tree and
 * asks the TRepContext for fields, variables and aggregate results, while the arithmetic and
 * comparisons are done here. Functions live in one registry shared by the whole program, and they
 * must be registered before an expression that calls them is compiled. Aggregates are not computed
 * here: the parser appends their definitions to the list of the compile scope and the tree keeps
 * only their id.
 */
#include "SysReportExpr.h"

#include "SysFuncGlobal.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

// ---- values

bool TRepValue::isNumeric() const
{
    // A flag counts as numeric because it is held as 1 or 0 in num; NULL and bytes do not count.
    if (kind == Number || kind == Bool)
        return true;
    if (kind != Text)
        return false;
    bool ok = false;
    // An empty or blank text fails the conversion, so it is not numeric, although toNumber still
    // gives 0 for it. Exponents are accepted here, so the text "1e3" reads as 1000.
    text.trimmed().toDouble(&ok);
    return ok;
}

double TRepValue::toNumber() const
{
    switch (kind) {
    case Number:
    case Bool:
        return num;
    case Text: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    default:
        return 0.0;
    }
}

QString TRepValue::toText() const
{
    switch (kind) {
    case Number:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3. Values from 1e15 up switch
        // to exponent form.
        return QString::number(num, 'g', 15);
    case Text:
        return text;
    case Bool:
        return num != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

bool TRepValue::toBool() const
{
    switch (kind) {
    case Number:
    case Bool:
        return num != 0;
    case Text: {
        // Only Y, T and TRUE, in either case, or a number other than 0 are true. "y" and "-1" are
        // true, while "0", "N", "Yes" and an empty text are false.
        const QString t = text.trimmed().toUpper();
        return t == QLatin1String("Y") || t == QLatin1String("TRUE") || t == QLatin1String("T") ||
               (isNumeric() && toNumber() != 0);
    }
    default:
        return false;
    }
}

// ---- function registry

namespace {

// The index holds positions, not pointers, because the list may move its elements when it grows.
// Entries are never removed, so a position stays valid once given.
struct TRegistry {
    QList<TRepFunction> list;
    QHash<QString, int> index;   // upper-case name to position
};

// The registry is built on first use, so a registration works even if it runs during static
// initialisation.
TRegistry& registry()
{
    static TRegistry r;
    return r;
}

} // namespace

void rep_RegisterFunction(const TRepFunction& function)
{
    TRegistry& r = registry();
    const QString key = function.name.toUpper();
    const auto it = r.index.constFind(key);
    if (it != r.index.constEnd()) {
        // Overwriting the slot keeps the function's place in the order that rep_Functions returns,
        // and the index needs no change.
        r.list[*it] = function;
        return;
    }
    // The size is read before the append, so it is the position the new entry is about to take.
    r.index.insert(key, int(r.list.size()));
    r.list.append(function);
}

void rep_RegisterFunction(const QString& name, const QString& signature, const QString& category, TRepFn fn)
{
    rep_RegisterFunction(TRepFunction{name, signature, category, rep_SignatureArity(signature), std::move(fn)});
}

// Gives a pointer into the registry's own list, or null for an unknown name. A later registration
// can move or replace the entry, so use the pointer at once and do not store it.
const TRepFunction* rep_FindFunction(const QString& name)
{
    const TRegistry& r = registry();
    const auto it = r.index.constFind(name.toUpper());
    return it == r.index.constEnd() ? nullptr : &r.list[*it];
}

QList<TRepFunction> rep_Functions() { return registry().list; }

// Counts the names between the first "(" and the next ")"; a text without parentheses has arity 0.
// For "F(a, b: String; c: Integer)" the groups are "a, b: String" and "c: Integer", which give 2 +
// 1 = 3.
int rep_SignatureArity(const QString& signature)
{
    const int open = int(signature.indexOf('('));
    if (open < 0)
        return 0;
    const int close = int(signature.indexOf(')', open));
    // With no closing parenthesis the length is -1, which makes mid() take the rest of the text.
    const QString params = signature.mid(open + 1, close < 0 ? -1 : close - open - 1);
    int count = 0;
    // "a, b: String; c: Integer": names separated by commas within a group,
    // groups by semicolons.
    for (const QString& group : params.split(';', Qt::SkipEmptyParts)) {
        // Cutting at the colon drops the type, so only the parameter names are left to count.
        const QString names = group.section(':', 0, 0);
        for (const QString& n : names.split(',', Qt::SkipEmptyParts))
            if (!n.trimmed().isEmpty())
                ++count;
    }
    return count;
}

// ---- syntax tree

struct TRepNode {
    enum Kind { Literal, Field, Variable, Unary, Binary, If, Call, Aggregate };
    Kind kind = Literal;
    TRepValue value;        // Literal
    QString a, b;           // Field: dataset, column; Variable: name; Unary/Binary: operator; Call: name
    // Operands in source order: condition, then and else for If; left and right for Binary. An
    // Aggregate has none, because its argument tree is held by its TRepAggregateDef.
    std::vector<std::shared_ptr<const TRepNode>> args;
    // Position of the definition in the compile scope's aggregate list; -1 on every other kind of
    // node.
    int aggregate = -1;
    // Set by TParser::over when operands are attached. It lets the limit be checked without
    // walking the tree again.
    int height = 1;         // levels from here to the deepest leaf
};

namespace {

using PNode = std::shared_ptr<TRepNode>;

// One lexical unit. pos is where it starts in the source, and errors are reported there; End marks
// the end of the text.
struct TToken {
    enum Kind { End, Number, String, Ident, Op } kind = End;
    QString text;
    double num = 0;
    int pos = 0;
};

struct TParseError {
    QString message;
    int position;
};

// Parsing, evaluating and freeing a tree all recurse once per level: a
// deeper expression is refused when compiled rather than exhausting the
// stack later.
constexpr int kMaxNesting = 200;

// Two limits work together here. m_depth counts the recursion of the parser itself, which
// parentheses deepen without leaving a node: "((1))" reaches depth 2 but gives a tree of height 1.
// The node height covers operator chains, which are parsed in a loop at constant depth but grow
// the tree by one level per operator.
class TParser {
public:
    // Reads the first token at once, so the constructor itself can throw TParseError. The source
    // and the scope are held by reference and must outlive the parser.
    TParser(const QString& src, const TRepCompileScope& scope) : m_src(src), m_scope(scope) { advance(); }

    PNode parseAll()
    {
        // Whatever follows a complete expression is refused: "1 2" parses the 1 and then fails on
        // "2".
        PNode n = parseOr();
        if (m_tok.kind != TToken::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return n;
    }
    bool usesPageCount = false;

private:
    [[noreturn]] void fail(const QString& message) { throw TParseError{message, m_tok.pos}; }

    // One level more of parentheses, arguments or prefix operators.
    class TNest {
    public:
        explicit TNest(TParser& p) : m_p(p)
        {
            // If the limit is passed the constructor throws and the destructor does not run, so
            // m_depth stays raised. That does no harm, because the error ends this parse for good.
            if (++m_p.m_depth > kMaxNesting)
                m_p.tooDeep();
        }
        ~TNest() { --m_p.m_depth; }
        TNest(const TNest&) = delete;
        TNest& operator=(const TNest&) = delete;

    private:
        TParser& m_p;
    };
    [[noreturn]] void tooDeep() { tooDeep(m_tok.pos); }
    [[noreturn]] static void tooDeep(int position)
    {
        throw TParseError{QStringLiteral("the expression is nested more than %1 levels deep").arg(kMaxNesting),
                          position};
    }
    // A node over its operands (its operator at position), no taller than
    // the limit.
    static PNode over(PNode n, int position)
    {
        // A literal has height 1, so 1+1 has height 2 and a sum of n literals has height n. A sum
        // of 200 terms is the longest that compiles.
        int h = 0;
        for (const auto& a : n->args)
            h = std::max(h, a->height);
        n->height = h + 1;
        if (n->height > kMaxNesting)
            tooDeep(position);
        return n;
    }

    void advance()
    {
        const QString& s = m_src;
        int i = m_pos;
        while (i < s.size() && s.at(i).isSpace())
            ++i;
        m_tok = TToken{};
        // The position is set before the token is read, so that a failure below, such as an
        // unclosed text, points to where the token starts.
        m_tok.pos = i;
        if (i >= s.size()) {
            m_pos = i;
            return;
        }
        const QChar c = s.at(i);
        // A sign is not part of a number; parseUnary handles it. An exponent is not read either:
        // "1e5" becomes the number 1 followed by the word e5, which parseAll refuses.
        if (c.isDigit() || (c == '.' && i + 1 < s.size() && s.at(i + 1).isDigit())) {
            int j = i;
            // All digits and points are taken as one run, so "1.5.2" is reported whole as a bad
            // number and not split in two.
            while (j < s.size() && (s.at(j).isDigit() || s.at(j) == '.'))
                ++j;
            bool ok = false;
            m_tok.kind = TToken::Number;
            m_tok.text = s.mid(i, j - i);
            m_tok.num = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number \"%1\"").arg(m_tok.text));
            m_pos = j;
            return;
        }
        // Either quote opens a text and only the same one closes it. Doubling it puts it in the
        // text: 'it''s' reads as it's.
        if (c == '\'' || c == '"') {
            QString text;
            int j = i + 1;
            for (;;) {
                if (j >= s.size())
                    fail(QStringLiteral("text not closed"));
                if (s.at(j) == c) {
                    if (j + 1 < s.size() && s.at(j + 1) == c) {   // doubled quote
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s.at(j++);
            }
            m_tok.kind = TToken::String;
            m_tok.text = text;
            m_pos = j + 1;
            return;
        }
        if (c.isLetter() || c == '_') {
            int j = i;
            // Points belong to the word, so "SQL02.Amount" is a single token that parsePrimary
            // splits later.
            while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == '_' || s.at(j) == '.'))
                ++j;
            m_tok.kind = TToken::Ident;
            m_tok.text = s.mid(i, j - i);
            m_pos = j;
            return;
        }
        // The two-character operators are tried first; otherwise "<=" would be read as "<"
        // followed by "=".
        static const char* const two[] = {"<>", "<=", ">=", "!="};
        for (const char* op : two)
            if (s.mid(i, 2) == QLatin1String(op)) {
                m_tok.kind = TToken::Op;
                m_tok.text = QString::fromLatin1(op);
                m_pos = i + 2;
                return;
            }
        if (QStringLiteral("+-*/(),=<>").contains(c)) {
            m_tok.kind = TToken::Op;
            m_tok.text = c;
            m_pos = i + 1;
            return;
        }
        fail(QStringLiteral("unexpected character \"%1\"").arg(c));
    }

    // Testing the kind as well keeps a quoted '+' from being taken for the operator.
    bool isOp(const char* op) const { return m_tok.kind == TToken::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char* w) const
    {
        return m_tok.kind == TToken::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expect(const char* op)
    {
        if (!isOp(op))
            fail(m_tok.kind == TToken::End ? QStringLiteral("\"%1\" expected at the end").arg(QLatin1String(op))
                                           : QStringLiteral("\"%1\" expected").arg(QLatin1String(op)));
        advance();
    }

    static PNode binary(const QString& op, int position, PNode l, PNode r)
    {
        auto n = std::make_shared<TRepNode>();
        n->kind = TRepNode::Binary;
        n->a = op;
        n->args = {l, r};
        return over(n, position);
    }

    // Lowest precedence. From here down the levels are OR, AND, NOT, comparison, + and -, * and /,
    // sign, and primary. Each binary level loops and makes the tree so far its left operand, so 10
    // - 4 - 3 is (10 - 4) - 3 = 3.
    PNode parseOr()
    {
        PNode l = parseAnd();
        while (isWord("or")) {
            const int at = m_tok.pos;
            advance();
            l = binary(QStringLiteral("OR"), at, l, parseAnd());
        }
        return l;
    }
    PNode parseAnd()
    {
        PNode l = parseNot();
        while (isWord("and")) {
            const int at = m_tok.pos;
            advance();
            l = binary(QStringLiteral("AND"), at, l, parseNot());
        }
        return l;
    }
    // NOT stands above the comparisons, so "not A = 1" means not (A = 1).
    PNode parseNot()
    {
        if (isWord("not")) {
            const TNest nest(*this);
            const int at = m_tok.pos;
            advance();
            auto n = std::make_shared<TRepNode>();
            n->kind = TRepNode::Unary;
            n->a = QStringLiteral("NOT");
            n->args = {parseNot()};
            return over(n, at);
        }
        return parseCompare();
    }
    // Comparisons can be chained, but the second one compares the flag given by the first: 3 > 2 >
    // 1 becomes True > 1, that is 1 > 1, which is false.
    PNode parseCompare()
    {
        PNode l = parseAdd();
        while (isOp("=") || isOp("<>") || isOp("!=") || isOp("<") || isOp("<=") || isOp(">") || isOp(">=")) {
            // "!=" is stored as "<>", so rep_Eval has one spelling to test.
            QString op = m_tok.text == QLatin1String("!=") ? QStringLiteral("<>") : m_tok.text;
            const int at = m_tok.pos;
            advance();
            l = binary(op, at, l, parseAdd());
        }
        return l;
    }
    PNode parseAdd()
    {
        PNode l = parseMul();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            const int at = m_tok.pos;
            advance();
            l = binary(op, at, l, parseMul());
        }
        return l;
    }
    PNode parseMul()
    {
        PNode l = parseUnary();
        while (isOp("*") || isOp("/")) {
            const QString op = m_tok.text;
            const int at = m_tok.pos;
            advance();
            l = binary(op, at, l, parseUnary());
        }
        return l;
    }
    PNode parseUnary()
    {
        if (isOp("-") || isOp("+")) {
            // Prefix operators recurse before any node exists, so a long run of signs has to be
            // stopped by the depth count, not by the height.
            const TNest nest(*this);
            const QString op = m_tok.text;
            const int at = m_tok.pos;
            advance();
            PNode operand = parseUnary();
            // A plus leaves its operand as it is and makes no node, so a text stays a text. A
            // minus always gives a number when evaluated.
            if (op == QLatin1String("+"))
                return operand;
            auto n = std::make_shared<TRepNode>();
            n->kind = TRepNode::Unary;
            n->a = QStringLiteral("-");
            n->args = {operand};
            return over(n, at);
        }
        return parsePrimary();
    }

    // Reads the argument list from "(" through ")". An empty list is accepted and its count is
    // checked by parseCall; a trailing comma fails, because parseOr then finds no value.
    std::vector<PNode> parseArgs()
    {
        std::vector<PNode> args;
        const TNest nest(*this);
        expect("(");
        if (!isOp(")")) {
            for (;;) {
                args.push_back(parseOr());
                if (isOp(",")) {
                    advance();
                    continue;
                }
                break;
            }
        }
        expect(")");
        return args;
    }

    PNode parsePrimary()
    {
        auto n = std::make_shared<TRepNode>();
        if (m_tok.kind == TToken::Number) {
            n->value = TRepValue::number(m_tok.num);
            advance();
            return n;
        }
        if (m_tok.kind == TToken::String) {
            n->value = TRepValue::string(m_tok.text);
            advance();
            return n;
        }
        if (isOp("(")) {
            const TNest nest(*this);
            advance();
            PNode inner = parseOr();
            expect(")");
            return inner;
        }
        if (m_tok.kind != TToken::Ident)
            fail(m_tok.kind == TToken::End ? QStringLiteral("value expected at the end")
                                           : QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        // The token is copied because advance() overwrites m_tok, and both the call and the error
        // messages still need its text and position.
        const TToken name = m_tok;
        const QString upper = name.text.toUpper();
        advance();
        // Tested before the reserved words, so a word followed by "(" is always treated as a call.
        if (isOp("("))
            return parseCall(name);
        if (upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE")) {
            n->value = TRepValue::boolean(upper == QLatin1String("TRUE"));
            return n;
        }
        // These bare words are reserved. A column with such a name must be written with its
        // dataset, as in SQL01.Date, which does not match here and becomes a field.
        if (upper == QLatin1String("PAGE") || upper == QLatin1String("PAGECOUNT") || upper == QLatin1String("DATE") ||
            upper == QLatin1String("TIME")) {
            if (upper == QLatin1String("PAGECOUNT"))
                usesPageCount = true;
            n->kind = TRepNode::Variable;
            n->a = upper;
            return n;
        }
        n->kind = TRepNode::Field;
        // "SQL02.Amount" gives dataset SQL02 and column Amount; a bare Amount takes the band's
        // dataset. The dataset is put in upper case, as TRepContext::field requires, while the
        // column keeps its spelling. A second point, as in A.B.C, is an error.
        const int dot = int(name.text.indexOf('.'));
        if (dot >= 0) {
            n->a = name.text.left(dot).toUpper();
            n->b = name.text.mid(dot + 1);
            if (n->a.isEmpty() || n->b.isEmpty() || n->b.contains('.'))
                throw TParseError{QStringLiteral("bad field name \"%1\"").arg(name.text), name.pos};
        } else {
            n->a = m_scope.dataset.toUpper();
            n->b = name.text;
        }
        return n;
    }

    // If and the aggregates are recognised by name before the registry is asked, so a function
    // registered under one of those names is not reached from an expression.
    PNode parseCall(const TToken& name)
    {
        const QString upper = name.text.toUpper();
        std::vector<PNode> args = parseArgs();
        auto n = std::make_shared<TRepNode>();
        // Errors use name.pos, since by now the current token is the one after the closing
        // parenthesis.
        auto arity = [&](size_t lo, size_t hi) {
            if (args.size() < lo || args.size() > hi)
                throw TParseError{QStringLiteral("%1 takes %2 argument(s), %3 given")
                                      .arg(name.text, lo == hi ? QString::number(lo)
                                                               : QStringLiteral("%1 to %2").arg(lo).arg(hi))
                                      .arg(args.size()),
                                  name.pos};
        };
        if (upper == QLatin1String("IF")) {
            arity(3, 3);
            n->kind = TRepNode::If;
            n->args.assign(args.begin(), args.end());
            return over(n, name.pos);
        }
        if (upper == QLatin1String("SUM") || upper == QLatin1String("COUNT") || upper == QLatin1String("MIN") ||
            upper == QLatin1String("MAX")) {
            const bool count = upper == QLatin1String("COUNT");
            // Count takes only an optional scope; Sum, Min and Max take a value and then an
            // optional scope.
            arity(count ? 0 : 1, count ? 1 : 2);
            // A compile scope without an aggregate list forbids aggregates, as there would be
            // nowhere to record them.
            if (!m_scope.aggregates)
                throw TParseError{QStringLiteral("%1 is not allowed here").arg(name.text), name.pos};
            TRepAggregateDef def;
            def.function = upper;
            def.scope = m_scope.defaultScope.toUpper();
            def.dataset = m_scope.dataset.toUpper();
            size_t scopeArg = count ? 0 : 1;
            if (!count) {
                def.arg = args[0];
                // The rows counted are those of the dataset the value reads.
                const QString ds = firstDataset(*args[0]);
                if (!ds.isEmpty())
                    def.dataset = ds;
            }
            if (args.size() > scopeArg) {
                // The scope is parsed like any other expression and then read back as a name: Page
                // arrives as a Variable, Report or a group name as a Field of the band's dataset,
                // and a quoted name as a Literal. Whether a group of that name exists is not
                // checked here.
                const TRepNode& s = *args[scopeArg];
                QString scopeName;
                if (s.kind == TRepNode::Literal && s.value.kind == TRepValue::Text)
                    scopeName = s.value.text;
                else if (s.kind == TRepNode::Field && s.a == m_scope.dataset.toUpper())
                    scopeName = s.b;   // a bare word: Sum(Amount, Page)
                else if (s.kind == TRepNode::Variable && s.a == QLatin1String("PAGE"))
                    scopeName = QStringLiteral("PAGE");
                else
                    throw TParseError{QStringLiteral("the scope of %1 must be Page, Report, Group or a group name")
                                          .arg(name.text),
                                      name.pos};
                scopeName = scopeName.toUpper();
                // "Group" means the default scope of the band, which def.scope already holds.
                if (scopeName != QLatin1String("GROUP"))
                    def.scope = scopeName;
            }
            // The id is the position in the list, so definitions may only be appended; removing or
            // reordering them would make the ids in compiled trees point to the wrong ones.
            def.id = int(m_scope.aggregates->size());
            m_scope.aggregates->push_back(def);
            n->kind = TRepNode::Aggregate;
            n->aggregate = def.id;
            return n;
        }
        const TRepFunction* f = rep_FindFunction(name.text);
        if (!f)
            throw TParseError{QStringLiteral("unknown function \"%1\"").arg(name.text), name.pos};
        arity(size_t(f->arity), size_t(f->arity));
        n->kind = TRepNode::Call;
        // The node keeps the name, not the function pointer. rep_Eval looks it up on each call, so
        // a later registration cannot leave a stale pointer in the tree.
        n->a = f->name.toUpper();
        n->args.assign(args.begin(), args.end());
        return over(n, name.pos);
    }

    // Finds the first field, depth first and from left to right, and returns its dataset:
    // Sum(SQL02.Qty * SQL01.Rate) counts the rows of SQL02. Empty when the value reads no field,
    // and the band's dataset then stays.
    static QString firstDataset(const TRepNode& n)
    {
        if (n.kind == TRepNode::Field)
            return n.a;
        for (const auto& a : n.args) {
            const QString d = firstDataset(*a);
            if (!d.isEmpty())
                return d;
        }
        return QString();
    }

    const QString& m_src;
    const TRepCompileScope& m_scope;
    int m_pos = 0;
    int m_depth = 0;
    TToken m_tok;
};

// Returns a negative, zero or positive result. The comparison is numeric only if one side is a
// number or flag and the other reads as a number or is NULL, which counts as 0. Two texts compare
// as texts, with regard to case, so '10' < '9' is true, while 10 < '9' is false.
int compareValues(const TRepValue& l, const TRepValue& r)
{
    const bool numeric = (l.kind == TRepValue::Number || l.kind == TRepValue::Bool || r.kind == TRepValue::Number ||
                          r.kind == TRepValue::Bool)
                             ? (l.isNumeric() || l.isNull()) && (r.isNumeric() || r.isNull())
                             : false;
    if (numeric) {
        const double a = l.toNumber(), b = r.toNumber();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return QString::compare(l.toText(), r.toText());
}

} // namespace

bool TRepExpr::compile(const QString& text, const TRepCompileScope& scope, TRepExprError* error)
{
    m_source = text;
    // The old tree is dropped first, so after a failed compile isValid() is false and eval gives
    // NULL.
    m_root.reset();
    try {
        TParser parser(text, scope);
        m_root = parser.parseAll();
        m_usesPageCount = parser.usesPageCount;
        return true;
    } catch (const TParseError& e) {
        if (error) {
            error->message = e.message;
            error->position = e.position;
        }
        return false;
    }
}

TRepValue TRepExpr::eval(const TRepContext& context) const
{
    return m_root ? rep_Eval(*m_root, context) : TRepValue();
}

TRepValue rep_Eval(const TRepNode& n, const TRepContext& ctx)
{
    switch (n.kind) {
    case TRepNode::Literal:
        return n.value;
    case TRepNode::Field:
        return ctx.field(n.a, n.b);
    case TRepNode::Variable:
        return ctx.variable(n.a);
    case TRepNode::Aggregate:
        return ctx.aggregate(n.aggregate);
    case TRepNode::If:
        // Only the chosen branch is evaluated, unlike the arguments of a registered function,
        // which are all computed before the call.
        return rep_Eval(*n.args[0], ctx).toBool() ? rep_Eval(*n.args[1], ctx) : rep_Eval(*n.args[2], ctx);
    case TRepNode::Unary: {
        const TRepValue v = rep_Eval(*n.args[0], ctx);
        if (n.a == QLatin1String("NOT"))
            return TRepValue::boolean(!v.toBool());
        return TRepValue::number(-v.toNumber());
    }
    case TRepNode::Binary: {
        // AND and OR come before the operands are fetched below, so the right side is evaluated
        // only when the left side does not settle the result.
        if (n.a == QLatin1String("AND"))
            return TRepValue::boolean(rep_Eval(*n.args[0], ctx).toBool() && rep_Eval(*n.args[1], ctx).toBool());
        if (n.a == QLatin1String("OR"))
            return TRepValue::boolean(rep_Eval(*n.args[0], ctx).toBool() || rep_Eval(*n.args[1], ctx).toBool());
        const TRepValue l = rep_Eval(*n.args[0], ctx);
        const TRepValue r = rep_Eval(*n.args[1], ctx);
        const QChar op = n.a.at(0);
        if (n.a.size() == 1 && op == '+') {
            // Texts join; everything else adds.
            if (l.kind == TRepValue::Text || r.kind == TRepValue::Text)
                return TRepValue::string(l.toText() + r.toText());
            return TRepValue::number(l.toNumber() + r.toNumber());
        }
        if (n.a.size() == 1 && op == '-')
            return TRepValue::number(l.toNumber() - r.toNumber());
        if (n.a.size() == 1 && op == '*')
            return TRepValue::number(l.toNumber() * r.toNumber());
        if (n.a.size() == 1 && op == '/') {
            const double d = r.toNumber();
            // Division by zero gives 0, so an average over no rows prints 0 and not infinity.
            return TRepValue::number(d == 0 ? 0.0 : l.toNumber() / d);
        }
        const int c = compareValues(l, r);
        if (n.a == QLatin1String("="))
            return TRepValue::boolean(c == 0);
        if (n.a == QLatin1String("<>"))
            return TRepValue::boolean(c != 0);
        if (n.a == QLatin1String("<"))
            return TRepValue::boolean(c < 0);
        if (n.a == QLatin1String("<="))
            return TRepValue::boolean(c <= 0);
        if (n.a == QLatin1String(">"))
            return TRepValue::boolean(c > 0);
        // Only ">=" is left at this point, as the parser builds no other binary operator.
        return TRepValue::boolean(c >= 0);
    }
    case TRepNode::Call: {
        const TRepFunction* f = rep_FindFunction(n.a);
        if (!f || !f->fn)
            return TRepValue();
        QList<TRepValue> args;
        args.reserve(qsizetype(n.args.size()));
        for (const auto& a : n.args)
            args.append(rep_Eval(*a, ctx));
        // The arguments are evaluated before this block, so an exception from the context is not
        // caught here; only one raised by the function itself turns into NULL.
        try {
            return f->fn(args);
        } catch (...) {
            // A function never stops the report; what it could not give
            // reads as empty.
            return TRepValue();
        }
    }
    }
    return TRepValue();
}
