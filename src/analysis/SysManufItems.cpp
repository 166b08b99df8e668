/*
 * Reads, checks and writes the manufacturer rows of stock items and prepares two pick list
 * queries. A change starts from the row read by RecID, and the edited values come back in a
 * TManufItem. mfi_Save builds its statement through mfi_Statement and runs it without calling
 * mfi_Validate, so the caller has to validate an add or change first. The pick list functions only
 * set connection, text and parameters; the caller opens the query. Company and branch come from
 * the session values xCO and xSHSTK.
 */
#include "SysManufItems.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"
#include "SysSession.h"

using namespace qor;

namespace {
TDBConnection* company() { return qData ? &qData->Corvane : nullptr; }
} // namespace

// RecID alone picks the row. The fields of out are set only after a row is found, so on false the
// caller's values stay as they were.
bool mfi_ReadRow(int recId, TManufItem& out)
{
    TQuery q(QStringLiteral("qryManufItem"), company());
    q.SQL = QStringList{QStringLiteral(
        "SELECT ManufCode, OEMNumber, OEMBrand, EANNumber FROM STKMstManufItems WHERE RecID = $1::integer")};
    q.Params = {QString::number(recId)};
    q.Open();
    if (q.Eof())
        return false;
    out.ManufCode = q.FieldByName(QStringLiteral("ManufCode")).AsString();
    out.OEMNumber = q.FieldByName(QStringLiteral("OEMNumber")).AsString();
    out.OEMBrand = q.FieldByName(QStringLiteral("OEMBrand")).AsString();
    out.EANNumber = q.FieldByName(QStringLiteral("EANNumber")).AsString();
    return true;
}

// The code is compared exactly as given, with no trimming here. Should a code occur twice, the
// lowest RecID wins, so repeated calls agree. On false, name is left untouched.
bool mfi_ManufName(const QString& code, QString& name)
{
    TQuery q(QStringLiteral("qryManuf"), company());
    q.SQL = QStringList{QStringLiteral(
        "SELECT ManufName FROM STKManufacturers WHERE CO = $1 AND ManufCode = $2 ORDER BY RecID LIMIT 1")};
    q.Params = {xCO, code};
    q.Open();
    if (q.Eof())
        return false;
    name = q.FieldByName(QStringLiteral("ManufName")).AsString();
    return true;
}

// The table order is the check order, so with both OEM fields blank the message is the one for the
// OEM number. A value of spaces counts as blank. focus may be null, and it is not written when all
// checks pass.
QString mfi_Validate(const TManufItem& item, QString* focus)
{
    struct TCheck {
        const QString* value;
        const char* focus;
        const char* text;
    };
    const TCheck checks[] = {
        {&item.ManufCode, "edManufCode", "Manufacture Code CANNOT be Blank"},
        {&item.OEMNumber, "edOEMNumber", "OEM Number CANNOT be Blank"},
        {&item.OEMBrand, "edOEMBrand", "OEM Brand CANNOT be Blank"},
        {&item.EANNumber, "edEANNumber", "EAN Number CANNOT be Blank"},
    };
    for (const TCheck& c : checks)
        if (c.value->trimmed().isEmpty()) {
            if (focus)
                *focus = QString::fromLatin1(c.focus);
            return QString::fromLatin1(c.text);
        }
    return QString();
}

// Any function other than 2 or 3 gives the insert. The stock and link codes are used only there; a
// change leaves the row under the item it already belongs to.
QString mfi_Statement(int function, int recId, const QString& stockCode, const QString& linkCode,
                      const TManufItem& item)
{
    if (function == 3)
        return QStringLiteral("DELETE FROM STKMstManufItems WHERE RecID = ") + vt_Integer(recId);
    if (function == 2) {
        TUpdateSQL u(QStringLiteral("STKMstManufItems"));
        // The numbers given to vt_Text are the same per column here and in the insert below (10,
        // 25, 100, 25); change them in both places.
        u.Set(QStringLiteral("ManufCode"), vt_Text(item.ManufCode, 10));
        u.Set(QStringLiteral("OEMNumber"), vt_Text(item.OEMNumber, 25));
        u.Set(QStringLiteral("OEMBrand"), vt_Text(item.OEMBrand, 100));
        u.Set(QStringLiteral("EANNumber"), vt_Text(item.EANNumber, 25));
        u.Where(QStringLiteral("RecID"), vt_Integer(recId));
        return u.Text();
    }
    TInsertSQL i(QStringLiteral("STKMstManufItems"));
    i.Add(QStringLiteral("CO"), vt_Text(xCO));
    i.Add(QStringLiteral("Branch"), vt_Text(xSHSTK));
    i.Add(QStringLiteral("StockCode"), vt_Text(stockCode, 25));
    i.Add(QStringLiteral("LinkCode"), vt_Text(linkCode, 25));
    i.Add(QStringLiteral("ManufCode"), vt_Text(item.ManufCode, 10));
    i.Add(QStringLiteral("OEMNumber"), vt_Text(item.OEMNumber, 25));
    i.Add(QStringLiteral("OEMBrand"), vt_Text(item.OEMBrand, 100));
    i.Add(QStringLiteral("EANNumber"), vt_Text(item.EANNumber, 25));
    return i.Text();
}

bool mfi_Save(int function, int recId, const QString& stockCode, const QString& linkCode, const TManufItem& item)
{
    // The list is emptied first so that this run does not carry statements added earlier.
    sg_ClearSQL();
    sg_AddSQL(mfi_Statement(function, recId, stockCode, linkCode, item), QStringLiteral("NEW"));
    // Without a data module nothing is run and the result is false, the same as for a failed
    // batch.
    return qData && qData->qor_ExecSQL(1);
}

QString mfi_DeleteQuestion(const QString& oemNumber) { return "Delete OEM Number : " + oemNumber.trimmed() + " ?"; }

// A blank text drops the filter in modes 1 and 2, which then list the same as mode 0. Mode 1 with
// "ab" finds "ABC01", as ILIKE ignores case.
void mfi_ManufacturersQuery(TQuery& q, int mode, const QString& text)
{
    QString sql = QStringLiteral("SELECT ManufCode, ManufName FROM STKManufacturers WHERE CO = $1");
    q.Params = {xCO};
    // $2 and its value are added together, so the number of placeholders matches the number of
    // parameters in each mode.
    if (mode == 1 && !text.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ManufCode ILIKE $2 || '%'");
        q.Params << text.trimmed();
    } else if (mode == 2 && !text.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ManufName ILIKE '%' || $2 || '%'");
        q.Params << text.trimmed();
    }
    q.Connection = company();
    q.SQL = QStringList{sql + QStringLiteral(" ORDER BY ManufCode")};
}

void mfi_OEMNumbersQuery(TQuery& q, const QString& text)
{
    // RecID is selected so that a picked line can be read again with mfi_ReadRow.
    QString sql = QStringLiteral("SELECT OEMNumber, ManufCode, StockCode, LinkCode, RecID FROM STKMstManufItems"
                                 " WHERE CO = $1 AND Branch = $2");
    q.Params = {xCO, xSHSTK};
    if (!text.isEmpty()) {
        sql += QStringLiteral(" AND OEMNumber ILIKE '%' || $3 || '%'");
        q.Params << text;
    }
    q.Connection = company();
    q.SQL = QStringList{sql + QStringLiteral(" ORDER BY RecID")};
}
