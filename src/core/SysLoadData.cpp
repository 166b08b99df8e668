#include "SysLoadData.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "platform/Platform.h"

using namespace qor;

namespace {

const QString kUnit = QStringLiteral("SysLoadData");

// A query object for one read on the company connection.
struct CompanyRead {
    TQuery q{QStringLiteral("sldQuery"), &qData->Corvane};
};

QString readError(const QString& routine, const QString& table, const QString& serverText)
{
    return QStringLiteral("[%1.%2] SQL Error reading object \"%3\".\r%4").arg(kUnit, routine, table, serverText);
}

void fillPeriodSlots(const TQuery& q, bool withAP)
{
    if (withAP)
        xRetInt[1] = q.FieldByName("AP").AsInteger();
    xRetStr[1] = q.FieldByName("FromDate").AsString();
    xRetStr[2] = q.FieldByName("ToDate").AsString();
    xRetStr[3] = xRetStr[1] + " - " + xRetStr[2];
}

} // namespace

void sld_GenerateDocNo(const QString& CO, const QString& BRANCH, const QString& MODCODE, const QString& TXTP,
                       QString& docNo)
{
    docNo = QStringLiteral("0");
    const struct {
        const char* name;
        const QString& value;
        int max;
    } args[] = {{"CO", CO, 10}, {"BRANCH", BRANCH, 10}, {"MODCODE", MODCODE, 3}, {"TXTP", TXTP, 6}};
    for (const auto& a : args) {
        const QString t = a.value.trimmed();
        if (t.isEmpty())
            throw EQorError(QStringLiteral("%1.sld_GenerateDocNo] Invalid %2 parameter: empty or null.")
                                .arg(kUnit, QString::fromLatin1(a.name)));
        if (t.size() > a.max)
            throw EQorError(QStringLiteral("%1.sld_GenerateDocNo] %2 parameter exceeds %3 characters: \"%4\".")
                                .arg(kUnit, QString::fromLatin1(a.name))
                                .arg(a.max)
                                .arg(a.value));
    }

    CompanyRead r;
    r.q.SQL << QStringLiteral("SELECT number AS NUMBER FROM corvane_generate_number($1, $2, $3, $4)");
    r.q.Params << CO << BRANCH << MODCODE << TXTP;
    r.q.Open();   // a failure of the statement reaches the caller unchanged
    if (r.q.Eof())
        return;
    try {
        const int number = r.q.FieldByName("NUMBER").AsInteger();
        docNo = QString::number(number);
        if (number == 0)
            throw EQorError(QStringLiteral("%1.sld_GenerateDocNo] Failed to generate document number for \"%2\"/\"%3\".")
                                .arg(kUnit, MODCODE, TXTP));
    } catch (const EQorError& e) {
        docNo = QStringLiteral("0");
        throw EQorError(QStringLiteral("%1.sld_GenerateDocNo] SQL Error executing CORVANE_GENERATE_NUMBER for \"%2\"/\"%3\".\r%4")
                            .arg(kUnit, MODCODE, TXTP, e.Message));
    }
}

bool sld_ValidAP(const QString& date)
{
    sg_ClearReturnValues("");
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SysAP " << " WHERE CO = " + sql_Quote(xCO) << "   AND FromDate <= " + sql_Quote(date)
            << "   AND ToDate >= " + sql_Quote(date);
    try {
        r.q.Open();
        if (r.q.Eof()) {
            xErrMessage = QStringLiteral("[%1.sld_ValidAP] NO Corresponding Period Found for Date : ").arg(kUnit) + date;
            xErrCode = 1;
            return false;
        }
        fillPeriodSlots(r.q, true);
        if (r.q.FieldByName("APOpen").AsString() == "N") {
            xErrMessage = QStringLiteral("[%1.sld_ValidAP] Accounting Period for : ").arg(kUnit) + date + " is NOT OPEN ";
            xErrCode = 1;
            return false;
        }
        if (r.q.FieldByName("APActive").AsString() == "N") {
            xErrMessage = QStringLiteral("[%1.sld_ValidAP] Accounting Period for : ").arg(kUnit) + date + " is NOT ACTIVE ";
            xErrCode = 1;
            return false;
        }
        return true;
    } catch (const EQorError& e) {
        xErrMessage = readError("sld_ValidAP", "SysAP", e.Message);
        xErrCode = 1;
        return false;
    }
}

int sld_GetPeriod(const QString& date)
{
    sg_ClearReturnValues("");
    CompanyRead r;
    r.q.SQL << "SELECT * FROM SysAP" << " WHERE CO = " + sql_Quote(xCO) << "   AND FromDate <= " + sql_Quote(date)
            << "   AND ToDate >= " + sql_Quote(date);
    try {
        r.q.Open();
        if (r.q.Eof())
            return 0;
        const int ap = r.q.FieldByName("AP").AsInteger();
        xRetStr[1] = r.q.FieldByName("FromDate").AsString();
        xRetStr[2] = r.q.FieldByName("ToDate").AsString();
        xRetStr[3] = r.q.FieldByName("APActive").AsString();
        xRetStr[4] = r.q.FieldByName("APOpen").AsString();
        return ap;
    } catch (const EQorError& e) {
        throw EQorError(readError("sld_GetPeriod", "SysAP", e.Message));
    }
}

bool sld_GetAP(int AP)
{
    sg_ClearReturnValues("");
    xErrMessage.clear();
    xErrCode = 0;
    CompanyRead r;
    r.q.SQL << "SELECT AP, FromDate, ToDate, GLYear" << "  FROM SysAP" << " WHERE CO = " + sql_Quote(xCO)
            << "   AND AP = " + sql_Quote(QString::number(AP)) + "::integer";
    bool found = false;
    try {
        r.q.Open();
        if (r.q.Eof()) {
            xErrMessage = QStringLiteral("[%1.sld_GetAP] NO Corresponding Period Found for \"AP\" : ").arg(kUnit) +
                          QString::number(AP);
            xErrCode = 1;
        } else {
            fillPeriodSlots(r.q, true);
            xRetInt[2] = r.q.FieldByName("GLYear").AsInteger();
            found = true;
        }
    } catch (const EQorError& e) {
        xErrMessage = readError("sld_GetAP", "SysAP", e.Message);
        xErrCode = 2;
    }
    plat::WritePrivateFile(xSQLPath + "sld_GetAP.log", r.q.SQL.join("\r\n").toUtf8());
    return found;
}

int sld_GetPrevAP(int AP, int steps)
{
    CompanyRead r;
    r.q.SQL << "SELECT AP, FromDate, ToDate" << "  FROM SysAP" << " WHERE CO = " + sql_Quote(xCO)
            << "   AND AP <= " + sql_Quote(QString::number(AP)) + "::integer" << " ORDER BY AP DESC";
    try {
        r.q.Open();
        for (int n = 0; !r.q.Eof(); ++n, r.q.Next()) {
            if (n == steps) {
                fillPeriodSlots(r.q, true);
                return xRetInt[1];
            }
        }
        return 0;
    } catch (const EQorError& e) {
        throw EQorError(readError("sld_GetPrevAP", "SysAP", e.Message));
    }
}
