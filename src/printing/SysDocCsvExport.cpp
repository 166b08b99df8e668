/*
 * Turns one stored document into CSV text and saves it. dce_ReadDocument fills a TCsvDocument from
 * two tables, and dce_WriteFile sends each line through dce_Record and writes the encoded bytes;
 * dce_DefaultFolder and dce_FileName work out the path. The file has no heading row, and every
 * record repeats the document's number, date and totals, so adding up a totals column counts them
 * once per line. Nothing is kept between calls: data and error texts travel through the arguments.
 */
#include "SysDocCsvExport.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysMoneyFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace qor;

// Use doc only after true: it is emptied at the start, but its header fields are already filled
// when the lines fail or are missing. The error text is written only on false, and neither pointer
// may be null.
bool dce_ReadDocument(const QString& sourceBranch, const QString& txTp, const QString& docNo, TCsvDocument* doc,
                      QString* error)
{
    *doc = TCsvDocument{};
    // One key list and one WHERE text serve both queries, so the keys must stay in the order of $1
    // to $4.
    const QStringList keys{xCO, sourceBranch, txTp, docNo};
    const QString where = QStringLiteral(" WHERE CO = $1 AND SourceBranch = $2 AND TxTp = $3 AND DocNo = $4");
    TQuery q(QStringLiteral("qryHeader"), &qData->Corvane);
    q.SQL << "SELECT DocNo, TranDate, TotalIncl, TotalVAT FROM DOCHeader" + where;
    q.Params = keys;
    try {
        q.Open();
    } catch (const EQorError& e) {
        *error = "SQL Error on Table: DOCHeader :-\r" + e.Message;
        return false;
    }
    if (q.Eof()) {
        *error = QStringLiteral("System ERROR : Document NOT FOUND");
        return false;
    }
    doc->docNo = q.FieldByName("DocNo").AsString();
    doc->tranDate = q.FieldByName("TranDate").AsString();
    doc->totalIncl = q.FieldByName("TotalIncl").AsFloat();
    doc->totalVAT = q.FieldByName("TotalVAT").AsFloat();
    q.Close();

    // The lines in the order they were written.
    TQuery l(QStringLiteral("qryLines"), &qData->Corvane);
    l.SQL << "SELECT StockCode, LinkCode, Barcode, Quantity, PriceIncl, LineTotalIncl, LineVAT FROM DOCDetails" +
                 where + " ORDER BY LineNo, RecID";
    l.Params = keys;
    try {
        l.Open();
    } catch (const EQorError& e) {
        *error = "SQL Error on Table: DOCDetails :-\r" + e.Message;
        return false;
    }
    for (l.First(); !l.Eof(); l.Next()) {
        TCsvLine line;
        line.stockCode = l.FieldByName("StockCode").AsString();
        line.linkCode = l.FieldByName("LinkCode").AsString();
        line.barcode = l.FieldByName("Barcode").AsString();
        line.quantity = l.FieldByName("Quantity").AsFloat();
        line.priceIncl = l.FieldByName("PriceIncl").AsFloat();
        line.lineTotalIncl = l.FieldByName("LineTotalIncl").AsFloat();
        line.lineVAT = l.FieldByName("LineVAT").AsFloat();
        doc->lines << line;
    }
    if (doc->lines.isEmpty()) {
        *error = QStringLiteral("System ERROR : Document DETAIL LINES NOT FOUND");
        return false;
    }
    return true;
}

QString dce_DefaultFolder()
{
    QString folder = sg_ReadSession(QStringLiteral("POS041")).trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Covers an unset value only. Whether the folder exists is checked later, in dce_WriteFile.
    if (folder.isEmpty())
        folder = QDir(xEXEPath).filePath(QStringLiteral("PDF"));
    return folder;
}

QString dce_FileName(const QString& folder, const QString& docNo)
{
    QString f = folder.trimmed();
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing slashes go so that the join below adds exactly one: "C:\Out\" with number "55"
    // gives "C:/Out/55.CSV". The length test keeps a lone "/" from being cut to nothing.
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f + QLatin1Char('/') + docNo.trimmed() + QStringLiteral(".CSV");
}

QString dce_LineCode(const TCsvLine& line)
{
    if (!line.barcode.trimmed().isEmpty())
        return line.barcode;
    if (!line.linkCode.trimmed().isEmpty())
        return line.linkCode;
    return line.stockCode;
}

// The "." separator matters because dce_Record writes numbers without quoting; a decimal comma
// would split the field in two.
QString dce_Number(double value) { return sg_FormatGeneral(value, 15); }

namespace {
QString field(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString q = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: 5" pipe, long becomes "5"" pipe, long".
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

QString dce_Record(const TCsvDocument& doc, const TCsvLine& line)
{
    // The order of the columns is fixed here. Totals are rounded first, so 114.996 is written as
    // 115, while the line's own figures go out unrounded.
    const QStringList fields{field(doc.docNo),
                             field(doc.tranDate),
                             dce_Number(sg_RoundTo(2, doc.totalIncl)),
                             dce_Number(sg_RoundTo(2, doc.totalVAT)),
                             field(dce_LineCode(line)),
                             dce_Number(line.quantity),
                             dce_Number(line.priceIncl),
                             dce_Number(line.lineTotalIncl),
                             dce_Number(line.lineVAT)};
    return fields.join(QLatin1Char(','));
}

bool dce_WriteFile(const TCsvDocument& doc, const QString& path, const std::function<void(int)>& progress,
                   QString* error)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // The folder is not created, so a mistyped path gives a message instead of a new folder.
    if (!QFileInfo(folder).isDir()) {
        *error = "Export Folder " + QDir::toNativeSeparators(folder) + " does not exist.";
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = "Cannot write the file " + path + " in the Export Folder " + folder + " :-\r" + file.errorString();
        return false;
    }
    const int count = int(doc.lines.size());
    for (int i = 0; i < count; ++i) {
        // Reports the share done before this record: four lines give 0, 25, 50 and 75, so 100 is
        // not reported from here.
        if (progress)
            progress(int(double(i) / count * 100));
        // A failed write just leaves the loop. QSaveFile remembers the error, so the commit below
        // fails, drops the temporary file and leaves an earlier export of that name as it was.
        if (file.write(cp_Encode(dce_Record(doc, doc.lines[i]) + QStringLiteral("\r\n"))) < 0)
            break;
    }
    if (!file.commit()) {
        *error = "Cannot write the file " + path + " in the Export Folder " + folder + " :-\r" + file.errorString();
        return false;
    }
    return true;
}
