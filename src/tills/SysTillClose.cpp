/*
 * Builds the SQL text that closes a till and runs none of it; the one query here reads the tills
 * of a branch. A till row is first copied into a TTillRow, and the history, reset and audit
 * statements all take their values from that copy. So the history and audit rows still carry the
 * old values, although the reset between them blanks the same columns in the master.
 * tcl_CloseStatements puts the statements of one till in order, and tcl_CloseBranchTills repeats
 * that for a whole branch under one shared stamp. Whoever receives the list has to execute it, in
 * the order given.
 */
#include "SysTillClose.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"

using namespace qor;

namespace {

// A history column and where its value comes from.
enum class TFrom { Text, Amount, Integer, Company, Branch, CashupDate, Pickups, OverUnder, Stamp, Blank };
// Describes one history column as data, so that tcl_HistoryInsert needs a single loop. The source
// stays null for kinds whose value comes from the arguments, the session or a blank.
struct THistColumn {
    const char* column;
    TFrom from;
    const char* source = nullptr;   // the master column for Text, Amount and Integer; the stamp part
};

// The order here is the column order of the INSERT. The three lambdas cover columns that have the
// same name in the master, differing at most in case, which TTillRow ignores: "Openfloat" here
// finds the value read as "OpenFloat". A column added here needs a TFrom kind that the switch in
// tcl_HistoryInsert handles.
QList<THistColumn> historyColumns()
{
    QList<THistColumn> c;
    auto text = [&](const char* col) { c.append({col, TFrom::Text, col}); };
    auto amount = [&](const char* col) { c.append({col, TFrom::Amount, col}); };
    auto integer = [&](const char* col) { c.append({col, TFrom::Integer, col}); };
    c.append({"CO", TFrom::Company});
    c.append({"Branch", TFrom::Branch});
    text("Tillno");
    c.append({"CashUpdate", TFrom::CashupDate});
    integer("Cashupno");
    text("Name");
    for (const char* a : {"Openfloat", "Closefloat", "Cash", "Cheques", "Creditcards", "Vouchers", "Transfers",
                          "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4", "Cashcount",
                          "Chequescount", "Creditcardscount", "Voucherscount", "Transferscount", "Tender1count",
                          "Tender2count", "Tender3count", "Tender4count"})
        amount(a);
    for (const char* t : {"TenderCode1", "TenderCode2", "TenderCode3", "TenderCode4"})
        text(t);
    // Pickups and over/under come from the caller's arguments, not from the row, because the
    // balance-up board closes with figures the till row may not hold yet.
    c.append({"Pickups", TFrom::Pickups});
    amount("Payouts");
    c.append({"Overunder", TFrom::OverUnder});
    for (const char* t : {"LastcashUpdate", "Lastcashuptime", "LastTxTp", "LastDocNo"})
        text(t);
    c.append({"DTODate", TFrom::Stamp, "date"});
    c.append({"DTOTime", TFrom::Stamp, "time"});
    c.append({"DTOUser", TFrom::Stamp, "user"});
    c.append({"DTOMacID", TFrom::Stamp, "mac"});
    c.append({"Tillmessage", TFrom::Blank});
    text("Sealno");
    text("Sealsecurity");
    amount("Defaultfloat");
    integer("Voidcount");
    for (const char* a : {"Roundingup", "Roundingdown", "Cashcountgross"})
        amount(a);
    for (const char* t : {"Tenderform1", "Tenderform2", "Tenderform3", "Tenderform4"})
        text(t);
    amount("ManDiscount");
    amount("ManTotal");
    text("Returntill");
    text("Returnvouchers");
    c.append({"Depositslipno", TFrom::Blank});
    c.append({"DepositDate", TFrom::Blank});
    c.append({"Deposittime", TFrom::Blank});
    for (const char* t : {"Relieftill", "Admintill", "Syslock", "DefaultName", "Tellertill", "Expresstill",
                          "Expressstatus"})
        text(t);
    integer("Expresscalltime");
    text("Expresscalltill");
    amount("Wallets");
    amount("Walletscount");
    return c;
}

// The last return serves "mac" and also any name not tested above it, so a new stamp part needs
// its own test before that line.
QString stampPart(const TTillStamp& s, const char* part)
{
    const QLatin1String p(part);
    if (p == QLatin1String("date"))
        return s.date;
    if (p == QLatin1String("time"))
        return s.time;
    if (p == QLatin1String("user"))
        return s.user;
    return s.macID;
}

// Only a capital "Y" counts, with blanks around it ignored; an empty or absent flag means no.
bool isYes(const QString& flag) { return flag.trimmed() == QLatin1String("Y"); }

} // namespace

// The query must be open and standing on a row. Columns are taken by position but stored by name,
// so extra columns of a SELECT come along too, and of two columns with the same name the later one
// wins.
TTillRow TTillRow::FromQuery(const TQuery& q)
{
    TTillRow row;
    for (int i = 0; i < q.FieldCount(); ++i)
        row.Set(q.FieldName(i), q.Fields(i).AsString());
    return row;
}

// Read the stamp once per close and pass it on, so that all rows written by that close carry the
// same time.
TTillStamp TTillStamp::Now() { return {sg_GetDate(0), sg_GetTime(), xUserCode, xComputerName}; }

// The lock is tested first, which is what lets it win over the administration flag. An ordinary
// till with a closing float of 500 gives "C" and 500; with SysLock "Y" the same till gives "X" and
// 0.
TTillNextState tcl_NextState(const TTillRow& row)
{
    if (isYes(row.Text("SysLock")))
        return {QStringLiteral("X"), 0};
    if (isYes(row.Text("AdminTill")))
        return {QStringLiteral("O"), 0};
    return {QStringLiteral("C"), row.Amount("CloseFloat")};
}

// Walks the column table and turns each entry into one literal. A master column missing from the
// row does not stop it: the text is then empty and the number 0.
QString tcl_HistoryInsert(const TTillRow& row, const TTillCloseArgs& args, const TTillStamp& stamp)
{
    TInsertSQL s(QStringLiteral("POSTillHistory"));
    for (const THistColumn& c : historyColumns()) {
        const QString column = QString::fromLatin1(c.column);
        const QString source = c.source ? QString::fromLatin1(c.source) : QString();
        QString literal;
        switch (c.from) {
        case TFrom::Text: literal = vt_Text(row.Text(source)); break;
        case TFrom::Amount: literal = vt_Amount(row.Amount(source)); break;
        case TFrom::Integer: literal = vt_Integer(row.Integer(source)); break;
        case TFrom::Company: literal = vt_Text(xCO); break;
        case TFrom::Branch: literal = vt_Text(args.branch); break;
        case TFrom::CashupDate: literal = vt_Text(args.cashupDate); break;
        case TFrom::Pickups: literal = vt_Amount(args.pickups); break;
        case TFrom::OverUnder: literal = vt_Amount(args.overUnder); break;
        // For a stamp column the source holds the name of a stamp part, not a master column, so it
        // goes to stampPart instead of the row.
        case TFrom::Stamp: literal = vt_Text(stampPart(stamp, c.source)); break;
        case TFrom::Blank: literal = vt_Text(QString()); break;
        }
        s.Add(column, literal);
    }
    return s.Text();
}

// Columns not set here, such as DefaultFloat, the tender codes and the till's flags, keep their
// values for the next opening. The row must have been read with its RecID, since a missing one
// would turn the WHERE into RecID 0.
QString tcl_MasterReset(const TTillRow& row, const TTillNextState& next, const TTillStamp& stamp)
{
    const QString zero = vt_Amount(0);
    const QString blank = vt_Text(QString());
    const QString defaultName = row.Text("DefaultName");
    TUpdateSQL u(QStringLiteral("POSTillMaster"));
    u.Set(QStringLiteral("CashUpNo"), vt_Integer(0));
    // Blanks alone count as no default name. With the default "Front" and the name "Anna" the till
    // goes back to "Front"; with a default of two spaces it stays "Anna".
    u.Set(QStringLiteral("Name"), vt_Text(defaultName.trimmed().isEmpty() ? row.Text("Name") : defaultName));
    u.Set(QStringLiteral("Status"), vt_Text(next.status));
    // Status and opening float belong together and both come from tcl_NextState. The closing float
    // is zeroed just below, so the next opening float has to be taken from the row as read, not
    // from the table after the update.
    u.Set(QStringLiteral("OpenFloat"), vt_Amount(next.openFloat));
    for (const char* a : {"CloseFloat", "Cash", "Cheques", "CreditCards", "Vouchers", "Transfers", "TenderAmount1",
                          "TenderAmount2", "TenderAmount3", "TenderAmount4", "Wallets", "CashCount", "ChequesCount",
                          "CreditcardsCount", "VouchersCount", "TransfersCount", "Tender1Count", "Tender2Count",
                          "Tender3Count", "Tender4Count", "WalletsCount", "PickUps", "PayOuts"})
        u.Set(QString::fromLatin1(a), zero);
    for (const char* t : {"LastCashUpDate", "LastCashUpTime", "LastTxTp", "LastDocNo", "TillMessage"})
        u.Set(QString::fromLatin1(t), blank);
    u.Set(QStringLiteral("VoidCount"), vt_Integer(0));
    for (const char* a : {"RoundingUp", "RoundingDown", "CashCountGross"})
        u.Set(QString::fromLatin1(a), zero);
    u.Set(QStringLiteral("UnlockKey"), blank);
    for (const char* a : {"ManDiscount", "ManTotal", "UnderOver"})
        u.Set(QString::fromLatin1(a), zero);
    u.Set(QStringLiteral("DTODate"), vt_Text(stamp.date));
    u.Set(QStringLiteral("DTOTime"), vt_Text(stamp.time));
    u.Set(QStringLiteral("DTOUser"), vt_Text(stamp.user));
    u.Set(QStringLiteral("DTOMacID"), vt_Text(stamp.macID));
    u.Where(QStringLiteral("RecID"), vt_Integer(row.Integer("RecID")));
    return u.Text();
}

// The unlock key is the one in the row copy, so it is still the old key although tcl_MasterReset
// blanks it in the master before this statement runs.
QString tcl_CloseAudit(const TTillRow& row, const QString& branch, const TTillStamp& stamp)
{
    TInsertSQL s(QStringLiteral("POSTillAudit"));
    s.Add(QStringLiteral("CO"), vt_Text(xCO));
    s.Add(QStringLiteral("Branch"), vt_Text(branch));
    s.Add(QStringLiteral("TillNo"), vt_Text(row.Text("TillNo")));
    s.Add(QStringLiteral("FunctionCode"), vt_Text(QStringLiteral("C")));
    s.Add(QStringLiteral("Details"), vt_Text(QStringLiteral("EOD Close Tills")));
    s.Add(QStringLiteral("UnlockKey"), vt_Text(row.Text("UnlockKey")));
    s.Add(QStringLiteral("DTODate"), vt_Text(stamp.date));
    s.Add(QStringLiteral("DTOTime"), vt_Text(stamp.time));
    s.Add(QStringLiteral("DTOUser"), vt_Text(stamp.user));
    s.Add(QStringLiteral("DTOMacID"), vt_Text(stamp.macID));
    return s.Text();
}

QStringList tcl_CloseStatements(const TTillRow& row, const TTillCloseArgs& args, const TTillStamp& stamp)
{
    QStringList out;
    out << tcl_HistoryInsert(row, args, stamp);
    // Resetting a till that is already "C" would overwrite the opening float set by its earlier
    // close. A till at "B" thus gives three statements, one at "C" gives two.
    if (row.Text("Status").trimmed() != QLatin1String("C"))
        out << tcl_MasterReset(row, tcl_NextState(row), stamp);
    out << tcl_CloseAudit(row, args.branch, stamp);
    return out;
}

// A branch with tills at "O", "B" and "C" returns 3 + 3 + 2 = 8 statements; a branch without tills
// returns an empty list.
QStringList tcl_CloseBranchTills(const QString& branch, const QString& cashupDate, const TTillStamp& stamp)
{
    TQuery q(QStringLiteral("qryCloseTills"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM POSTillMaster") << QStringLiteral(" WHERE CO = $1 AND Branch = $2")
          << QStringLiteral(" ORDER BY TillNo");
    q.Params = QStringList{xCO, branch};
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) {
        const TTillRow row = TTillRow::FromQuery(q);
        // Pickups and UnderOver are passed as the row stores them; nothing is worked out again
        // here.
        out << tcl_CloseStatements(row, {branch, cashupDate, row.Amount("Pickups"), row.Amount("UnderOver")}, stamp);
    }
    q.Close();
    return out;
}

// Without the test for a blank setting, an empty card number would match an empty marker. Blanks
// around either text are ignored, but upper and lower case must agree.
bool tcl_ValuesMarkerMatches(const QString& superCardNo)
{
    const QString marker = xTillValuesMarker.trimmed();
    return !marker.isEmpty() && superCardNo.trimmed() == marker;
}
