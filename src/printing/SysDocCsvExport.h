#pragma once
// The CSV export of one sale or return (POS041): the document's header and
// lines read from the company database, one record per line of nine fields
// (number, date, total incl., total VAT, barcode, quantity, price incl.,
// line total incl., line VAT) ending CR LF, in the workstation's code page,
// written to "<folder>/<document number>.CSV". No widgets.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

struct TCsvLine {
    QString stockCode, linkCode, barcode;
    double quantity = 0, priceIncl = 0, lineTotalIncl = 0, lineVAT = 0;
};

struct TCsvDocument {
    QString docNo, tranDate;
    double totalIncl = 0, totalVAT = 0;
    QList<TCsvLine> lines;
};

// Reads the document of the session's company. False with the message to
// show (the error texts of the screen) when the header or its lines are
// missing or a read failed.
bool dce_ReadDocument(const QString& sourceBranch, const QString& txTp, const QString& docNo, TCsvDocument* doc,
                      QString* error);

// The folder the export starts in: the session file's "POS041" value ("\"
// read as "/"), else the program folder's "PDF".
QString dce_DefaultFolder();
// The file: the trimmed folder, "/", the trimmed document number, ".CSV".
QString dce_FileName(const QString& folder, const QString& docNo);

// A line's code: its barcode when not blank, else its link code when not
// blank, else its stock code (as stored).
QString dce_LineCode(const TCsvLine& line);
// A number as the file writes it: at most 15 significant digits, no
// trailing zeros, "." decimal separator.
QString dce_Number(double value);
// One record, without its line end. A field holding a comma, a double quote
// or a line break is quoted, inner quotes doubled; the others stay as they
// are. The totals are written as shown, rounded to two decimals.
QString dce_Record(const TCsvDocument& doc, const TCsvLine& line);

// Writes every record to path, each ending CR LF, in the workstation's code
// page. The file is written under a temporary name and put in place only
// when complete; progress(percent) is called before each record. False with
// a message naming the folder or file when it cannot be written.
bool dce_WriteFile(const TCsvDocument& doc, const QString& path, const std::function<void(int)>& progress,
                   QString* error);
