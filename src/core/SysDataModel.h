#pragma once
// The plain record types kept in the program-wide lists.
#include <QList>
#include <QString>

struct TOpenForm {
    QString Title;
    QString FormName;
    int Number = 0;
};

struct TReportCriterion {
    QString Criterion;
    QString Value;
};

struct TVatRate {
    QString VatCode;
    QString Description;
    double Rate = 0;
    QString ValidFrom;
    QString ValidTo;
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
    QString Value;       // "Y", "N", or an over-ride code
};

struct TRepAccessRule {
    QString ModCode;
    QString RepCode;
    QString Level;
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
