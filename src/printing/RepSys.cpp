/*
 * Builds the list of functions that report templates can call and registers them under one
 * category. RepSys_Entries pairs each name and signature with a callable, either a wrapped getter
 * of session text or a helper that takes arguments, and RepSys_Register passes the list on to
 * rep_RegisterFunction. Session values are read when a function is called, not when it is
 * registered, so a later change of company or branch shows in the next call. The lookups share the
 * scratch queries of qData, close them after each read, and turn a failed query into a blank, a
 * zero or an error text instead of letting the exception reach the report.
 */
#include "RepSys.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysNumToWords.h"
#include "SysSession.h"

using namespace qor;

namespace qor {
// ReportName reads these two on each call; while both are empty it answers "() - ".
QString xCurrentRepName, xCurrentRepDesc;
} // namespace qor

const QString kRepSysCategory = QStringLiteral("Corvane Functions");

namespace {

const QString kCRLF = QStringLiteral("\r\n");

TRepValue text(const QString& s) { return TRepValue::string(s); }

// The warehouse's title values stand in for the company's when the branch
// prints under its warehouse's name.
bool slipSource() { return xSlipSource == QLatin1String("W"); }

// Runs a read on one of the company module's shared scratch queries and
// closes it again, whatever happens. Answers the first row's column, or
// raises with the server's text.
QString readOne(TQuery& q, const QStringList& sql, const QString& column, bool* found)
{
    // The destructor runs on a normal return and on an exception from Open alike. The value in the
    // return statement is built before it runs, so the field is still readable at that point.
    struct TCloser {
        TQuery& q;
        ~TCloser() { q.Close(); }
    } closer{q};
    // An earlier use may have left this shared query open or with parameters. The texts passed in
    // here carry their values quoted and have no placeholders, so the parameters must be empty.
    q.Close();
    q.SQL = sql;
    q.Params.clear();
    q.Open();
    *found = !q.Eof();
    // No row gives an empty string with found set to false. The callers below look only at the
    // string, so a missing row and an empty column print alike.
    return *found ? q.FieldByName(column).AsString() : QString();
}

// Blank arguments fall back to the session's company and branch and to branch parameter 2 for the
// warehouse, so WHName('', '', '') looks up the defaults. If one is still blank after that, the
// answer is blank and no query runs. Three arguments are needed, as the registered signature
// declares.
TRepValue whName(const QList<TRepValue>& a)
{
    QString co = a[0].toText().trimmed(), branch = a[1].toText().trimmed(), wh = a[2].toText().trimmed();
    if (co.isEmpty())
        co = xCO;
    if (branch.isEmpty())
        branch = xBranch;
    if (wh.isEmpty())
        wh = sfqor_GetParamValue(QStringLiteral("BRANCH"), 2);
    if (co.isEmpty() || branch.isEmpty() || wh.isEmpty() || !qData)
        return text(QString());
    try {
        bool found = false;
        // The later pieces begin with a blank, so the words stay apart even if the lines are
        // joined with nothing between them.
        return text(readOne(qData->vQuery1,
                            {QStringLiteral("SELECT WHNAME FROM SYSWH"), " WHERE CO = " + sql_Quote(co),
                             " AND BRANCH = " + sql_Quote(branch), " AND WH = " + sql_Quote(wh)},
                            QStringLiteral("WHNAME"), &found));
    } catch (const std::exception&) {
        // A failed lookup prints as a blank here, while message and dbBranchName print the error
        // text.
        return text(QString());
    }
}

// Zero stands for no data module, no row and a failed query as well as for a true zero, so a
// printed 0 alone does not prove that the account is settled.
TRepValue debtorBalance(const QList<TRepValue>& a)
{
    if (!qData)
        return TRepValue::number(0);
    TQuery& q = qData->vQuery2;
    try {
        // readOne does not fit here, since it clears the parameters and answers text; this query
        // needs four parameters and a number. The guard closes the query on each way out of the
        // try block.
        struct TCloser {
            TQuery& q;
            ~TCloser() { q.Close(); }
        } closer{q};
        q.Close();
        // The company database's own balance function, so that reports,
        // slips and print tables show one figure.
        q.SQL = QStringList{QStringLiteral("SELECT openingbalance FROM deb_get_currentbalance($1, $2, $3, $4)")};
        // The order must match $1 to $4: company, xSHDEB, account, then aAP. The last arrives as a
        // floating value and is cut to a whole number, so 3.0 is sent as "3".
        q.Params = QStringList{xCO, xSHDEB, a[0].toText(), QString::number(qint64(a[1].toNumber()))};
        q.Open();
        if (q.Eof())
            return TRepValue::number(0);
        return TRepValue::number(q.FieldByName(QStringLiteral("openingbalance")).AsFloat());
    } catch (const std::exception&) {
        return TRepValue::number(0);
    }
}

// Both codes are required, and an empty one gives a blank without a query. Company and branch come
// from the session, so a template cannot ask for another branch's message.
TRepValue message(const QList<TRepValue>& a)
{
    const QString mod = a[0].toText(), code = a[1].toText();
    if (mod.isEmpty() || code.isEmpty() || !qData)
        return text(QString());
    try {
        bool found = false;
        return text(readOne(qData->vQuery1,
                            {QStringLiteral("SELECT MSGTEXT FROM SYSMESSAGE"), " WHERE CO = " + sql_Quote(xCO),
                             " AND BRANCH = " + sql_Quote(xBranch), " AND MODCODE = " + sql_Quote(mod),
                             " AND MSGCODE = " + sql_Quote(code)},
                            QStringLiteral("MSGTEXT"), &found));
    } catch (const EQorError& e) {
        // The error becomes the function's answer and so appears on the printed page where the
        // message would stand. EQorError has its own handler because it carries its text in
        // Message, while other exceptions are read through what().
        return text("ERROR : " + e.Message);
    } catch (const std::exception& e) {
        return text("ERROR : " + QString::fromUtf8(e.what()));
    }
}

// Only an empty argument is replaced by the session's value. Unlike in whName nothing is trimmed,
// so an argument of blanks is searched for as it stands.
TRepValue dbBranchName(const QList<TRepValue>& a)
{
    QString co = a[0].toText(), branch = a[1].toText();
    if (co.isEmpty())
        co = xCO;
    if (branch.isEmpty())
        branch = xBranch;
    if (!qData)
        return text(QString());
    try {
        bool found = false;
        return text(readOne(qData->vQuery1,
                            {QStringLiteral("SELECT BRName FROM SYSBranch"), " WHERE CO = " + sql_Quote(co),
                             " AND Branch = " + sql_Quote(branch)},
                            QStringLiteral("BRName"), &found));
    } catch (const EQorError& e) {
        return text("ERROR : " + e.Message);
    } catch (const std::exception& e) {
        return text("ERROR : " + QString::fromUtf8(e.what()));
    }
}

// Goes in two steps: the branch parameter with this number gives a tender code, and SYSTender
// gives that code's description. An unknown code or a failed query answers a blank.
TRepValue tenderType(int paramNo)
{
    if (!qData)
        return text(QString());
    try {
        bool found = false;
        return text(readOne(qData->vLoadQuery1,
                            {QStringLiteral("SELECT * FROM SYSTender"), " WHERE CO = " + sql_Quote(xCO),
                             " AND TenderType = " + sql_Quote(sfqor_GetParamValue(QStringLiteral("BRANCH"), paramNo))},
                            QStringLiteral("TenderDesc"), &found));
    } catch (const std::exception&) {
        return text(QString());
    }
}

QString selectionCriteria()
{
    int width = 0;
    // The first pass finds the longest trimmed label, so that the second can fill each shorter one
    // with dots up to a common column.
    for (const TReportCriterion& c : xReportCriteria)
        width = std::max(width, int(c.Criterion.trimmed().size()));
    width += 1;
    QString out;
    for (const TReportCriterion& c : xReportCriteria) {
        const QString label = c.Criterion.trimmed();
        // With the labels "Branch" (6) and "From Date" (9), width is 10, so they get 6 and 3 dots
        // and both colons follow 12 characters. The count cannot fall below 3, because width is
        // one more than the longest label. Each line ends in a single carriage return, the last
        // one too, and no criteria give an empty text.
        out += label + QString(width - int(label.size()) + 2, '.') + QStringLiteral(": ") + c.Value + '\r';
    }
    return out;
}

using Getter = QString (*)();

} // namespace

QList<TSysRepsEntry> RepSys_Entries()
{
    QList<TSysRepsEntry> e;
    // A function of no arguments that answers a session text.
    auto plain = [&](const char* name, const char* cls, const char* sig, Getter g, bool hasParams = true) {
        // The entry is called after this function has returned, so it holds its own copy of g.
        // Getter is a plain function pointer, so only lambdas without captures can be passed; they
        // have to read the session's globals themselves. Arguments from the report are ignored.
        e.append({QString::fromLatin1(name), QString::fromLatin1(cls), QString::fromLatin1(sig), hasParams,
                  [g](const QList<TRepValue>&) { return TRepValue::string(g()); }});
    };
    // Takes callables that already accept the argument list and answer a TRepValue, which suits
    // numbers, booleans and database lookups; f is stored without a wrapper.
    auto fn = [&](const char* name, const char* cls, const char* sig, TRepFn f, bool hasParams = true) {
        e.append({QString::fromLatin1(name), QString::fromLatin1(cls), QString::fromLatin1(sig), hasParams, f});
    };
    // All four lines are joined even when some are blank, so the text has three line breaks in
    // either case and each address line keeps its place on the form.
    auto companyAddress = [] {
        return slipSource() ? QStringList{xSlipAddress1, xSlipAddress2, xSlipAddress3, xSlipAddress4}.join(kCRLF)
                            : QStringList{xCOBusAddress1, xCOBusAddress2, xCOBusAddress3, xCOBusAddress4}.join(kCRLF);
    };

    // Only the name follows slipSource; the code in front is the company's in both cases. Company
    // 01 named Shop gives "01 - Shop", or "01 - " and the slip name when the warehouse stands in.
    plain("CompanyName", "rep_GetCompanyName", "function CompanyName :String;",
          [] { return xCO + " - " + (slipSource() ? xSlipName : xCOName); });
    plain("CompanyNameOnly", "rep_GetCompanyNameOnly", "function CompanyNameOnly :String;",
          [] { return slipSource() ? xSlipName : xCOName; });
    plain("CompanyAddress", "rep_GetCompanyAddress", "function CompanyAddress :String;", companyAddress);
    plain("CompanyAddress01", "rep_GetCompanyAddress01", "function CompanyAddress01 :String;",
          [] { return slipSource() ? xSlipAddress1 : xCOBusAddress1; });
    plain("CompanyAddress02", "rep_GetCompanyAddress02", "function CompanyAddress02 :String;",
          [] { return slipSource() ? xSlipAddress2 : xCOBusAddress2; });
    plain("CompanyAddress03", "rep_GetCompanyAddress03", "function CompanyAddress03 :String;",
          [] { return slipSource() ? xSlipAddress3 : xCOBusAddress3; });
    plain("CompanyAddress04", "rep_GetCompanyAddress04", "function CompanyAddress04 :String;",
          [] { return slipSource() ? xSlipAddress4 : xCOBusAddress4; });
    plain("CompanyPhone", "rep_GetCOPhone", "function CompanyPhone :String;",
          [] { return slipSource() ? xSlipTel : xCOPhone; });
    plain("CompanyFax", "rep_GetCOFax", "function CompanyFax :String;",
          [] { return slipSource() ? xSlipFax : xCOFax; });
    plain("CompanyEMail", "rep_GetCOEMail", "function CompanyEMail :String;",
          [] { return slipSource() ? xSlipEMail : xCOEMail; });
    // From here to CompanyBankAccName slipSource is not asked: tax and registration numbers, web
    // site and bank details stay the company's own even when the slip shows a warehouse's name and
    // address.
    plain("CompanyVATNo", "rep_GetCOVATNo", "function CompanyVATNo :String;", [] { return xCOVatNo; });
    plain("CompanyRegNo", "rep_GetCORegNo", "function CompanyRegNo :String;", [] { return xCORegNo; });
    plain("CompanyWebSite", "rep_GetCOWebSite", "function CompanyWebSite :String;", [] { return xCOWebSite; });
    plain("CompanyBankDetails", "rep_GetCOBankDetails", "function CompanyBankDetails:String;", [] {
        // The labels are padded to equal length, so the colons line up in a fixed-pitch font; a
        // new line here needs the same 14 characters before its value.
        return "Bank Name   : " + xCOBankName + kCRLF + "Branch Code : " + xCOBranchCode + kCRLF +
               "Account No. : " + xCOAccNo;
    });
    plain("CompanyBankName", "rep_GetCOBankName", "function CompanyBankName:String;", [] { return xCOBankName; });
    plain("CompanyBankBranchName", "rep_GetCOBranchName", "function CompanyBankBranchName:String;",
          [] { return xCOBranchName; });
    plain("CompanyBankBranchCode", "rep_GetCOBranchCode", "function CompanyBankBranchCode:String;",
          [] { return xCOBranchCode; });
    plain("CompanyBankAccNo", "rep_GetCOAccNo", "function CompanyBankAccNo:String;", [] { return xCOAccNo; });
    plain("CompanyBankAccName", "rep_GetCOAccName", "function CompanyBankAccName:String;", [] { return xCOAccName; });
    // Code and name are joined by a bare hyphen, so branch 02 named Main gives "02-Main", while
    // CompanyName puts blanks around its hyphen. The branch functions read the xBR values whatever
    // slipSource says.
    plain("BranchName", "rep_GetBranchName", "function BranchName :String;", [] { return xBranch + "-" + xBRName; });
    plain("BranchNameOnly", "rep_GetBranchNameOnly", "function BranchNameOnly :String;", [] { return xBRName; });
    plain("BranchShortName", "rep_GetBranchShortName", "function BranchShortName :String;",
          [] { return xBRShortName; });
    plain("BranchSpecificAddress", "rep_GetBranchSpecificAddress", "function BranchSpecificAddress :String;", [] {
        return QStringList{xBRBusAddress1, xBRBusAddress2, xBRBusAddress3, xBRBusAddress4}.join(kCRLF);
    });
    plain("BranchAddress01", "rep_GetBranchAddress01", "function BranchAddress01 :String;",
          [] { return xBRBusAddress1; });
    plain("BranchAddress02", "rep_GetBranchAddress02", "function BranchAddress02 :String;",
          [] { return xBRBusAddress2; });
    plain("BranchAddress03", "rep_GetBranchAddress03", "function BranchAddress03 :String;",
          [] { return xBRBusAddress3; });
    plain("BranchAddress04", "rep_GetBranchAddress04", "function BranchAddress04 :String;",
          [] { return xBRBusAddress4; });
    plain("BranchTelephone", "rep_GetBranchTelephone", "function BranchTelephone :String;", [] { return xBRTel; });
    plain("BranchFax", "rep_GetBranchFax", "function BranchFax:String;", [] { return xBRFax; });
    plain("BranchEMail", "rep_GetBranchEMail", "function BranchEMail :String;", [] { return xBREmail; });
    plain("BranchWebSite", "rep_GetBranchWebSite", "function BranchWebSite :String;", [] { return xBRWebSite; });
    plain("BranchBankName", "rep_GetBRBankName", "function BranchBankName:String;", [] { return xBRBankName; });
    plain("BranchBankBranchName", "rep_GetBRBranchName", "function BranchBankBranchName:String;",
          [] { return xBRBranchName; });
    plain("BranchBankBranchCode", "rep_GetBRBranchCode", "function BranchBankBranchCode:String;",
          [] { return xBRBranchCode; });
    plain("BranchBankAccNo", "rep_GetBRAccNo", "function BranchBankAccNo:String;", [] { return xBRAccNo; });
    plain("BranchBankAccName", "rep_GetBRAccName", "function BranchBankAccName:String;", [] { return xBRAccName; });
    plain("BranchVATNo", "rep_GetBranchVATNo", "function BranchVATNo :String;", [] { return xBRVATNo; });
    plain("BranchRegNo", "rep_GetBranchRegNo", "function BranchRegNo :String;", [] { return xBRRegNo; });
    fn("WHName", "rep_GetWHName", "function WHName(aCompany: String; aBranch: String; aWH: String): string;", whName);
    plain("UserName", "rep_GetUserName", "function UserName :String;",
          [] { return "[" + xUserCode + "] - " + xUserName; }, false);
    plain("Version", "rep_GetVersion", "function Version :String;", [] { return xEXEVersion; }, false);
    plain("ReportName", "rep_GetReportName", "function ReportName : String;",
          [] { return "(" + xCurrentRepName + ") - " + xCurrentRepDesc; }, false);
    // Answers a path, not the picture, and does not look whether the file exists. The name is
    // appended directly, so xImagePath has to end in a separator. Company 01 with branch 02 gives
    // 0102-LOGO-SMALL-1.jpg, one file per branch.
    plain("GetSmallImage", "rep_GetSmallImage", "function GetSmallImage : String;",
          [] { return xImagePath + xCO + xBranch + "-LOGO-SMALL-1.jpg"; }, false);
    // The large logo is kept per company, so all its branches share LOGO-FULL-01.jpg when the
    // company is 01.
    plain("GetLargeImage", "rep_GetLargeImage", "function GetLargeImage : String;",
          [] { return xImagePath + "LOGO-FULL-" + xCO + ".jpg"; }, false);
    plain("CompanyAddress", "rep_GetCompanyAddress", "function CompanyAddress :String;", companyAddress);
    fn("AmtInWords", "rep_GetAmtWords", "function AmtInWords(aAmount :String) :String;",
       [](const QList<TRepValue>& a) {
           // A text that is no number reads as 0.
           return TRepValue::string(sntw_AmountInWords(a[0].toNumber()).toUpper());
       });
    plain("GetLblType", "rep_GetLblType", "function GetLblType :String;", [] { return QStringLiteral("NORMAL"); });
    fn("GetDebtorBalance", "rep_GetDebBalance", "function GetDebtorBalance(aDebAcc: String; aAP: Integer): Double;",
       debtorBalance);
    fn("RePrint", "rep_RePrint", "function RePrint : Boolean;",
       [](const QList<TRepValue>&) { return TRepValue::boolean(false); });
    plain("SelectionCriteria", "rep_SelectionCriteria", "function SelectionCriteria : String;", selectionCriteria);
    // Equals the number of lines in SelectionCriteria as long as no value holds a line break
    // itself, so a template can size the field from it.
    fn("SelectionCriteriaLines", "rep_SelectionCriteriaLines", "function SelectionCriteriaLines : Integer;",
       [](const QList<TRepValue>&) { return TRepValue::number(double(xReportCriteria.size())); });
    fn("GetMessage", "rep_GetMessage", "function GetMessage(aModCode: String; aMsgCode: String): String;", message);
    // Whatever the argument names in the signature suggest, dbBranchName reads the first as the
    // company code and the second as the branch code. Templates must pass them in that order.
    fn("GetDBBranchName", "rep_GetDBBranchName",
       "function GetDBBranchName(aModCode: String; aMsgCode: String): String;", dbBranchName);
    // The four tender functions read branch parameters 10 to 13 in turn, so the number in the name
    // plus 9 is the parameter's number.
    fn("GetTenderType1", "rep_GetTenderType1", "function GetTenderType1 :String;",
       [](const QList<TRepValue>&) { return tenderType(10); }, false);
    fn("GetTenderType2", "rep_GetTenderType2", "function GetTenderType2 :String;",
       [](const QList<TRepValue>&) { return tenderType(11); }, false);
    fn("GetTenderType3", "rep_GetTenderType3", "function GetTenderType3 :String;",
       [](const QList<TRepValue>&) { return tenderType(12); }, false);
    fn("GetTenderType4", "rep_GetTenderType4", "function GetTenderType4 :String;",
       [](const QList<TRepValue>&) { return tenderType(13); }, false);
    plain("DefaultCashAccount", "rep_DefaultCashAccount", "function DefaultCashAccount :String;",
          [] { return xDefAccount; });
    return e;
}

void RepSys_Register()
{
    // Only name, signature and callable go to the registry, all under the same category. The class
    // text and hasParams stay behind in the entries, where a caller of RepSys_Entries can read
    // them.
    for (const TSysRepsEntry& e : RepSys_Entries())
        rep_RegisterFunction(e.name, e.signature, kRepSysCategory, e.fn);
}
