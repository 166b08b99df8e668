/*
 * Resolves one text to a STKMaster record number through a fixed series of single-row reads,
 * stopping at the first positive answer. The steps talk through the sfi globals: sfi_FindStockItem
 * puts the text in sfiSearchValue, the searches read it there, and an alternate hit leaves codes
 * in sfiStockCode and sfiLinkCode that are fed back into sfi_SearchStockCode. Because of this
 * shared state one search must finish before another starts. The caller's switches are not reset
 * here and stay in force until the caller changes them.
 */
#include "SysSTKFindItem.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysMessages.h"
#include "SysSession.h"

using namespace qor;

namespace qor {
QString sfiSearchValue;
QString sfiStockCode;
QString sfiLinkCode;
QString sfiSupplier;
bool sfiAllowKits = false;
bool sfiAllowStatusX = false;
bool sfiChooseLinked = false;
} // namespace qor

namespace {

const QString kUnit = QStringLiteral("SysFindItem");

// Ties the query to its scope: the destructor closes it on each way out, early returns after a
// failed read included.
struct TFindQuery {
    TQuery q{QStringLiteral("qryFindItem"), qData ? &qData->Corvane : nullptr};
    ~TFindQuery() { q.Close(); }
};

// Reads; a failure is reported with the number and text given and answers
// false.
bool openOrReport(TQuery& q, const QString& errorNo, const QString& text, const QString& routine)
{
    try {
        q.Open();
        return true;
    } catch (const EQorError& e) {
        sg_ShowError(errorNo, text + "\r\r" + e.Message, kUnit, routine);
        return false;
    }
}

// The item of an alternate hit: by its link code when it has one, else by
// its stock code. The typed text comes back when that finds nothing.
int findAlternateItem(const QString& typed)
{
    int recId = 0;
    // A hit with a link code is looked up by that code alone; the stock code is not tried as well
    // when the link code finds nothing.
    if (!sfiLinkCode.trimmed().isEmpty()) {
        sfiSearchValue = sfiLinkCode;
        recId = sfi_SearchStockCode(QStringLiteral("LINKCODE"));
    } else {
        sfiSearchValue = sfiStockCode;
        recId = sfi_SearchStockCode(QStringLiteral("STOCKCODE"));
    }
    // The SUPPCODE step that follows a fruitless alternate barcode compares with sfiSearchValue,
    // so the typed text has to be back there. After a hit the code that matched stays in it.
    if (recId < 1)
        sfiSearchValue = typed;
    return recId;
}

} // namespace

int sfi_FindStockItem(const QString& searchText, const QString& supplier)
{
    sfiSupplier = supplier;
    const QString typed = searchText.trimmed();
    // Blank text answers 0 before the search text and the codes are reset; only sfiSupplier has
    // been replaced by then.
    if (typed.isEmpty())
        return 0;
    sfiSearchValue = typed;
    sfiStockCode.clear();
    sfiLinkCode.clear();

    // A miss, a failed read and a linked-item choice left open-ended all come back as 0 and move
    // on to the next kind.
    for (const char* kind : {"BARCODE", "LINKCODE", "STOCKCODE"})
        if (const int recId = sfi_SearchStockCode(QString::fromLatin1(kind)); recId > 0)
            return recId;

    // An alternate barcode whose item is not in STKMaster, or is left out by the switches, is no
    // hit, and the search goes on with the supplier codes.
    if (!sfi_SearchAltBarcode().isEmpty())
        if (const int recId = findAlternateItem(typed); recId > 0)
            return recId;

    if (const int recId = sfi_SearchStockCode(QStringLiteral("SUPPCODE")); recId > 0)
        return recId;

    if (sfi_SearchAltSupplier().isEmpty())
        return 0;
    return qMax(0, findAlternateItem(typed));
}

int sfi_SearchStockCode(const QString& kind)
{
    // A parameter cannot stand for a column name, so the name is joined into the SQL as text. It
    // comes from this fixed list alone, and an unknown kind answers 0 without a read.
    static const QMap<QString, QString> columns{{QStringLiteral("BARCODE"), QStringLiteral("Barcode")},
                                                {QStringLiteral("LINKCODE"), QStringLiteral("LinkCode")},
                                                {QStringLiteral("STOCKCODE"), QStringLiteral("StockCode")},
                                                {QStringLiteral("SUPPCODE"), QStringLiteral("SuppCode")}};
    const QString column = columns.value(kind.trimmed().toUpper());
    if (column.isEmpty())
        return 0;
    TFindQuery f;
    f.q.SQL << QStringLiteral("SELECT RecID, StockType, StockCode, LinkCode, Description1")
            << QStringLiteral(" FROM STKMaster") << QStringLiteral(" WHERE CO = $1 AND Branch = $2")
            << " AND " + column + " = $3";
    f.q.Params = {xCO, xSHSTK, sfiSearchValue};
    // Text and parameter are added together so that $4 matches the fourth value; the other kinds
    // ignore the supplier.
    if (column == QLatin1String("SuppCode") && !sfiSupplier.trimmed().isEmpty()) {
        f.q.SQL << QStringLiteral(" AND Supplier = $4");
        f.q.Params << sfiSupplier.trimmed();
    }
    // Kits are rows with StockType "K" or KitFunction "3" or "4". COALESCE keeps rows with nulls
    // in these columns from being dropped.
    if (!sfiAllowKits)
        f.q.SQL << QStringLiteral(" AND (COALESCE(StockType, '') <> 'K' AND COALESCE(KitFunction, '') <> '3'"
                                  " AND COALESCE(KitFunction, '') <> '4')");
    if (!sfiAllowStatusX)
        f.q.SQL << QStringLiteral(" AND COALESCE(Status, '') <> 'X'");
    // When several rows carry the code, the fixed order makes a repeated search give the same one.
    f.q.SQL << QStringLiteral(" ORDER BY StockCode, LinkCode LIMIT 1");
    if (!openOrReport(f.q, QStringLiteral("900001"), QStringLiteral("Error Reading STKMaster : "),
                      QStringLiteral("sfi_SearchStockCode")))
        return 0;
    if (f.q.Eof())
        return 0;
    const int recId = f.q.FieldByName(QStringLiteral("RecID")).AsInteger();
    if (f.q.FieldByName(QStringLiteral("StockType")).AsString() != QLatin1String("P"))
        return recId;
    // With the switch on, the dialog's answer replaces the parent's RecID, so leaving the dialog
    // gives 0 and not the parent.
    if (!sfiChooseLinked)
        return recId;
    return sfi_ChooseLinkedItem(f.q.FieldByName(QStringLiteral("StockCode")).AsString(),
                                f.q.FieldByName(QStringLiteral("Description1")).AsString());
}

QString sfi_SearchAltBarcode()
{
    TFindQuery f;
    f.q.SQL << QStringLiteral("SELECT StockCode, LinkCode ") << QStringLiteral(" FROM STKAltBarCodes ")
            << QStringLiteral("WHERE CO = $1 AND Branch = $2 AND Barcode = $3")
            << QStringLiteral(" ORDER BY StockCode, LinkCode LIMIT 1");
    f.q.Params = {xCO, xSHSTK, sfiSearchValue};
    if (!openOrReport(f.q, QStringLiteral("900003"), QStringLiteral("Error Reading STKAltBarCodes : "),
                      QStringLiteral("sfi_SearchAltBarcode")))
        return QString();
    if (f.q.Eof())
        return QString();
    sfiStockCode = f.q.FieldByName(QStringLiteral("StockCode")).AsString();
    sfiLinkCode = f.q.FieldByName(QStringLiteral("LinkCode")).AsString();
    return sfiStockCode;
}

QString sfi_SearchAltSupplier()
{
    // The reads differ in the column compared and in the failure report; their order here is the
    // order of trying.
    const struct {
        const char* condition;
        const char* errorNo;
        const char* text;
    } reads[] = {
        {" AND StockCode = $3", "900005", "Error Reading STKALTSUPPLIERS : "},
        {" AND LinkCode = $3", "900006", "Error Reading STKAltSuppliers : "},
        {" AND SuppCode = $3", "900006", "Error Reading STKAltSuppliers : "},
    };
    for (int i = 0; i < 3; ++i) {
        TFindQuery f;
        f.q.SQL << QStringLiteral(" SELECT StockCode, LinkCode ") << QStringLiteral(" FROM STKAltSuppliers ")
                << QStringLiteral(" WHERE CO = $1 AND Branch = $2") << QString::fromLatin1(reads[i].condition);
        f.q.Params = {xCO, xSHSTK, sfiSearchValue};
        if (i == 2 && !sfiSupplier.trimmed().isEmpty()) {
            // This table holds the supplier in Account, and only the supplier's-code read is
            // narrowed by it.
            f.q.SQL << QStringLiteral(" AND Account = $4");
            f.q.Params << sfiSupplier.trimmed();
        }
        f.q.SQL << QStringLiteral(" ORDER BY StockCode, LinkCode LIMIT 1");
        // A failed read ends the whole search with an empty answer, while a read without rows goes
        // on to the next column.
        if (!openOrReport(f.q, QString::fromLatin1(reads[i].errorNo), QString::fromLatin1(reads[i].text),
                          QStringLiteral("sfi_SearchAltSupplier")))
            return QString();
        if (f.q.Eof())
            continue;
        sfiStockCode = f.q.FieldByName(QStringLiteral("StockCode")).AsString();
        sfiLinkCode = f.q.FieldByName(QStringLiteral("LinkCode")).AsString();
        return sfiStockCode;
    }
    return QString();
}

int sfi_ChooseLinkedItem(const QString& stockCode, const QString& description1)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR012");
    r.Fields.insert(QStringLiteral("xStockCode"), stockCode);
    r.Fields.insert(QStringLiteral("xDescription1"), description1);
    const TDialogAnswer a = dlg_Show(r);
    // An answer without this field converts to 0, which callers take as no choice.
    return a.Fields.value(QStringLiteral("xReturnRecID")).toInt();
}
