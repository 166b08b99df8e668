#pragma once
// The report language: values, the function registry and a small evaluator
// for the expressions of report templates (field values, criteria, page
// numbers, arithmetic, comparisons, text joins, If, registered functions and
// the aggregates Sum, Count, Min and Max).
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One value of the report language. A NULL field reads as '' in a text and
// as 0 in a sum.
struct TRepValue {
    enum Kind { Null, Number, Text, Bool, Bytes };
    Kind kind = Null;
    double num = 0;
    QString text;
    QByteArray bytes;

    static TRepValue number(double v) { TRepValue r; r.kind = Number; r.num = v; return r; }
    static TRepValue string(const QString& v) { TRepValue r; r.kind = Text; r.text = v; return r; }
    static TRepValue boolean(bool v) { TRepValue r; r.kind = Bool; r.num = v ? 1 : 0; return r; }
    static TRepValue blob(const QByteArray& v) { TRepValue r; r.kind = Bytes; r.bytes = v; return r; }

    bool isNull() const { return kind == Null; }
    // A number as it is; a text read as a plain number ("." decimals), 0 when
    // it is none; a flag as 1 or 0.
    double toNumber() const;
    // A number in general form with up to 15 significant digits; a flag as
    // "True"/"False".
    QString toText() const;
    bool toBool() const;
    // Whether the value reads as a number (a number, or a text that is one).
    bool isNumeric() const;
};

// ---- function registry

// A report function. Its arguments arrive evaluated, in order; it returns
// its result and never raises.
using TRepFn = std::function<TRepValue(const QList<TRepValue>& args)>;

struct TRepFunction {
    QString name;
    QString signature;   // the text the function is declared with
    QString category;
    int arity = 0;       // arguments an expression must give
    TRepFn fn;
};

// Registers a function under its name (without regard to case); a
// registration under a name already registered replaces it in place.
void rep_RegisterFunction(const TRepFunction& function);
// Registers a function whose arity is read from its declaration text
// ("function WHName(aCompany: String; aBranch: String; aWH: String): string;").
void rep_RegisterFunction(const QString& name, const QString& signature, const QString& category, TRepFn fn);
const TRepFunction* rep_FindFunction(const QString& name);
// Every registered function, in the order of first registration.
QList<TRepFunction> rep_Functions();
// The number of parameters a declaration text names.
int rep_SignatureArity(const QString& signature);

// ---- expressions

// Where an aggregate collects: the innermost group of the band it is used in
// (or a named group), the page, or the whole report.
struct TRepAggregateDef {
    int id = 0;
    QString function;    // "SUM", "COUNT", "MIN", "MAX"
    QString scope;       // "PAGE", "REPORT" or a group name (upper case)
    QString dataset;     // the dataset whose rows it counts (upper case)
    std::shared_ptr<const struct TRepNode> arg;   // null for Count()
};

// What the evaluator asks of the report while it computes.
class TRepContext {
public:
    virtual ~TRepContext() = default;
    // A column of a dataset's current row; dataset is upper case and never
    // empty (bare names are given their band's dataset when compiled).
    virtual TRepValue field(const QString& dataset, const QString& column) const = 0;
    // Page, PageCount, Date, Time (upper case names).
    virtual TRepValue variable(const QString& name) const = 0;
    virtual TRepValue aggregate(int id) const = 0;
};

// What a compiled expression needs from its place in a template.
struct TRepCompileScope {
    QString dataset = QStringLiteral("SQL01");   // the band's dataset
    QString defaultScope = QStringLiteral("REPORT");
    std::vector<TRepAggregateDef>* aggregates = nullptr;   // where aggregates are collected
};

// A compile failure: the message and the place in the expression text
// (0-based character offset).
struct TRepExprError {
    QString message;
    int position = 0;
};

class TRepExpr {
public:
    TRepExpr() = default;
    // Compiles a text; false with the error filled when it is not valid.
    bool compile(const QString& text, const TRepCompileScope& scope, TRepExprError* error);
    bool isValid() const { return bool(m_root); }
    TRepValue eval(const TRepContext& context) const;
    const QString& source() const { return m_source; }
    // Whether the expression reads the page count, known only once the
    // whole report is laid out.
    bool usesPageCount() const { return m_usesPageCount; }

private:
    std::shared_ptr<const TRepNode> m_root;
    QString m_source;
    bool m_usesPageCount = false;
};

TRepValue rep_Eval(const TRepNode& node, const TRepContext& context);
