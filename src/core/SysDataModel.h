#pragma once
// The plain record types kept in the program-wide lists.
#include <QList>
#include <QString>

struct TOpenForm {
    QString FormTitle;
    QString FormName;
    int FormNumber = 0;
};

struct TReportCriterion {
    QString Criterion;
    QString Value;
};

struct TVatRate {
    QString TaxCode;
    QString TaxDesc;
    double TaxRate = 0;   // percent: 15 means 15 %
    QString FromDate;     // first and last day the rate applies; either may be empty
    QString ToDate;
};

struct TParameter {
    QString ParamCode;   // "CO", "BRANCH", "USER" or a module code
    int ParamNo = 0;
    QString ParamName;
    QString ParamValue;
};

struct TAccessRule {
    QString ModCode;
    int AccessNo = 0;
    QString AccessValue;   // "Y", "N", or an over-ride letter
    QString AccessName;
};

struct TRepAccessRule {
    int AccessLevel = 0;
    QString Description;
    bool AllowAccess = false;
};

struct TSelectionList {
    QString Code;
    QString Description;
};

// An ordered list of text lines: the SQL batch buffers and other hidden
// text carriers.
struct TMemo {
    QStringList Lines;
    void Clear() { Lines.clear(); }
    void Add(const QString& line) { Lines << line; }
    int Count() const { return int(Lines.size()); }
    QString Text() const { return Lines.join(QStringLiteral("\r\n")); }
};
