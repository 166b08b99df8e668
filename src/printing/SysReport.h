#pragma once
// The report runner: the program-wide run parameters (names beginning with
// sr), the selection criteria, and sr_RunReport, which opens the report
// viewer and leaves the PDF it wrote in srPDFLocation. Also the statement
// assembly of the viewer's datasets, kept here so it can be checked alone.
#include <QString>

// Run parameters; flags are "Y"/"N" texts, the use flags 0/1.
extern QString srRepTitle, srShortTitle, srDocNo, srAccount, srGridOutPut, srOutPutType, srDirectPrint;
extern int srUseCDS1, srUseCDS2, srUseCDS3, srUseCDS4, srUseCDS5;
extern QString srWhere01, srWhere02, srWhere03, srWhere04, srWhere05;
extern QString srOrderBy01, srOrderBy02, srOrderBy03, srOrderBy04, srOrderBy05;
extern QString srGroupBy01, srGroupBy02, srGroupBy03, srGroupBy04, srGroupBy05;
extern QString srPDFLocation;
// The e-mail address text of a mailed report's recipient.
extern QString xReportMailTo;

// Empties the criteria and clears every run parameter but srDirectPrint.
void sr_ClearReportParams();
// Appends one criterion line (label and value) to xReportCriteria.
void sr_AddCriteria(const QString& criterion, const QString& value);
// Runs report repName of module modCode through the report viewer. Never
// raises: the viewer reports its own faults and srPDFLocation stays empty.
void sr_RunReport(const QString& modCode, const QString& repName);

// One dataset statement: the definition's SQL with each session work
// table written "#tmp_NAME" or "##tmp_NAME" outside string literals and
// quoted identifiers replaced by sg_TempTableName(NAME), then the caller's
// where text as it stands, " GROUP BY " group and " ORDER BY " order.
QString rep_BuildStatement(const QString& sql, const QString& where, const QString& groupBy,
                           const QString& orderBy);

// Whether a definition statement is one SELECT or WITH statement (comments
// and one trailing ";" allowed). Empty answer: fine; else the reason.
QString rep_CheckReadStatement(const QString& sql);
