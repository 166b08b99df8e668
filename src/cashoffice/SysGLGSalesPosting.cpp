/*
 * Turns one day's sales documents, payouts and cash-office values into journal lines in
 * GLGSalesPosting. glgsp_PlanDay locks the day, reads what is already posted and lets TRun collect
 * insert statements, setup faults and errors; glgsp_PostSalesJournals then writes the plan. The
 * screen's buttons go through TButtonPost, which uses the same TRun under the same lock. Lines
 * found present are skipped, so a repeated run adds what is still absent. Several look-ups leave
 * their results in shared globals (xRetInt, xRetStr, xErrMessage), which have to be read before
 * the next look-up.
 */
#include "SysGLGSalesPosting.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCOFCalc.h"
#include "SysCofDayLoads.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"

#include <QHash>
#include <QSet>

#include <optional>

using namespace qor;

// Input of the run, set before glgsp_PostSalesJournals; glgsp_JournalsExists tests against this
// date too.
QString glgspTranDate;
// Input: "Y" leaves out the lines built from the consolidated cash-office values (POSCOU, POSGTR,
// POSCOG).
QString glgspSkipCOFValues;
// Result: why the run returned false. It stays blank when the batch itself failed.
QString glgspErrorMsg;
int glgspAP = 0;
// Set to 0 when a run starts and then to the plan's count; glgsp_JournalsExists adds one for each
// line it finds.
int glgspExistsCount = 0;

// ---------------------------------------------------------------- the day lock

// A second workstation's posting of the same day waits for it, and then
// finds the lines the first one wrote.
class TGlgDayLock {
public:
    // The key is company, bar and trimmed date, so postings of other days or companies normally do
    // not wait for each other. The lock belongs to the database session, not to a transaction: a
    // commit does not release it, which is why the destructor has to.
    explicit TGlgDayLock(const QString& date) : m_key(xCO + QLatin1Char('|') + date.trimmed())
    {
        uow_Read(qData->Corvane, QStringLiteral("SELECT pg_advisory_lock(hashtext('GLGSalesPosting'), hashtext($1))"),
                            {m_key});
        // Read after the lock was granted, so it identifies the session that holds it. The
        // destructor compares it and leaves a newer session alone.
        m_generation = qData->Corvane.Generation();
    }
    ~TGlgDayLock()
    {
        // A session that was lost took its lock with it.
        if (qData->Corvane.Generation() != m_generation)
            return;
        // An exception must not leave a destructor, and a lock that could not be released here
        // ends with its session at the latest.
        try {
            uow_Read(qData->Corvane, 
                QStringLiteral("SELECT pg_advisory_unlock(hashtext('GLGSalesPosting'), hashtext($1))"), {m_key});
        } catch (const std::exception&) {
        }
    }
    // With two copies, the first one destroyed would release the day while the other still counts
    // on it.
    TGlgDayLock(const TGlgDayLock&) = delete;
    TGlgDayLock& operator=(const TGlgDayLock&) = delete;

private:
    QString m_key;
    quint64 m_generation = 0;
};

namespace {

const QString kUnit = QStringLiteral("SysGLGSalesPosting");

// The text shown to the user: an EQorError keeps its own in Message, anything else is taken from
// what() as UTF-8.
QString serverText(const std::exception& e)
{
    if (const auto* q = dynamic_cast<const EQorError*>(&e))
        return q->Message.trimmed();
    return QString::fromUtf8(e.what()).trimmed();
}

// ---------------------------------------------------------------- posted journals

// One journal line of the day as far as the existence test reads it.
struct TJournalKey {
    QString txTp, sourceBranch, reference, refNo3;
};

// The day's journal lines of the company, read once under the lock.
struct TPosted {
    QList<TJournalKey> rows;
    // Type and source branch have to match; a blank reference or refNo3 matches anything.
    // Has("POSCPC", "CRDPMC", "", "01") is therefore true as soon as any CRDPMC payout line of
    // branch 01 stands, whatever its document number.
    bool Has(const QString& txTp, const QString& reference, const QString& refNo3, const QString& source) const
    {
        const QString ref = reference.trimmed(), doc = refNo3.trimmed();
        for (const TJournalKey& k : rows) {
            if (k.txTp != txTp.trimmed() || k.sourceBranch != source.trimmed())
                continue;
            if (!ref.isEmpty() && k.reference != ref)
                continue;
            if (!doc.isEmpty() && k.refNo3 != doc)
                continue;
            return true;
        }
        return false;
    }
};

// On a failed read the result is empty, just as on a day with nothing posted, so the caller has to
// look at error to tell the two apart.
TPosted readPosted(const QString& date, QString* error)
{
    TPosted p;
    try {
        // A line without a source branch counts under its Branch, the same fallback
        // TQueuedKeys::Add and glgsp_Posted use. The three have to agree on it, or a posted line
        // would not be recognised.
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT TxTp, COALESCE(NULLIF(TRIM(SourceBranch), ''), Branch), Reference, RefNo3 "
                                "FROM GLGSalesPosting WHERE CO = $1 AND TranDate = $2"),
                 {xCO, date}))
            p.rows << TJournalKey{r.Text(0).trimmed(), r.Text(1).trimmed(), r.Text(2).trimmed(), r.Text(3).trimmed()};
    } catch (const std::exception& e) {
        if (error)
            *error = serverText(e);
    }
    return p;
}

// The unique keys of the lines a batch holds: a line whose key is queued
// already would fail the whole batch on the table's key, so it is left out.
class TQueuedKeys {
public:
    // True means the line may be queued. Most types allow one line per type and source branch;
    // POSCPC adds the payout code and document number, so documents 1001 and 1002 of one code both
    // pass while a second 1001 is held back. The unit separator between the parts keeps "AB" + "C"
    // apart from "A" + "BC".
    bool Add(const TGlgSalesPosting& r)
    {
        const QString source = r.zSourceBranch.trimmed().isEmpty() ? r.zBranch : r.zSourceBranch;
        QString key = r.zTxTp.trimmed() + QLatin1Char('\x1f') + source.trimmed();
        if (r.zTxTp.trimmed() == QLatin1String("POSCPC")) {
            // Payout lines without a document number carry no key.
            if (r.zRefNo3.isEmpty())
                return true;
            key += QLatin1Char('\x1f') + r.zReference + QLatin1Char('\x1f') + r.zRefNo3;
        }
        if (m_keys.contains(key))
            return false;
        m_keys.insert(key);
        return true;
    }

private:
    QSet<QString> m_keys;
};

// ---------------------------------------------------------------- building lines

// What every line of one posting shares.
struct TLineBase {
    QString date;
    int ap = 0;
    QString dtoDate, dtoTime;
};

// Date and time are read once per posting, so its lines carry the same DTO stamp however long the
// planning takes.
TLineBase lineBase(const QString& date, int ap)
{
    return {date, ap, sg_GetDate(0), sg_GetTime()};
}

void fillCommon(TGlgSalesPosting& r, const TLineBase& b, const QString& sourceBranch, const QString& txTp,
                const QString& details)
{
    // One record object serves line after line, so Prepare comes before any field is set. The fill
    // functions call fillCommon first for the same reason and set their own fields afterwards.
    r.Prepare();
    r.zCO = xCO;
    // Lines are booked under xSHGLG; the branch the figures come from goes into SourceBranch,
    // which is why the existence tests look there first.
    r.zBranch = xSHGLG;
    r.zSourceBranch = sourceBranch;
    r.zTranDate = b.date;
    r.zTxTp = txTp;
    r.zDetails = details;
    r.zAP = b.ap;
    r.zDTODate = b.dtoDate;
    r.zDTOTime = b.dtoTime;
    r.zDTOUser = xUserCode;
    r.zDTOMacID = xComputerName;
}

// Cash on hand: the day's tenders, its float variance, the tills' over and
// under and the voucher commission, as stored. Transfers go on their own
// line; the totals stay 0.
void fillClearing(TGlgSalesPosting& r, const TLineBase& b, const QString& source, const TCofDayValues& d,
                  double tillAccountPayouts)
{
    fillCommon(r, b, source, QStringLiteral("POSCOG"), QStringLiteral("CASHUP CLEARING ACC.POSTING"));
    // Account payouts get no till line of their own in the run (see hasOwnLine), so their money is
    // added to the cash here: 5000 cash and 300 of account payouts are posted as 5300.
    r.zCash = d.cash + tillAccountPayouts;
    r.zCheques = d.cheques;
    r.zCreditcards = d.creditCards;
    // The unpaid vouchers, not d.vouchers; the over/under figure in glgsp_DayOverShort works with
    // d.vouchers instead.
    r.zVouchers = d.vouchersUnPaid;
    r.zTenderAmount1 = d.tender[0];
    r.zTenderAmount2 = d.tender[1];
    r.zTenderAmount3 = d.tender[2];
    r.zTenderAmount4 = d.tender[3];
    r.zWallets = d.wallets;
    r.zRoundingUp = d.roundingUp;
    r.zRoundingDown = d.roundingDown;
    r.zFloatVariance = d.floatVariance;
    r.zTillShortage = d.tillsOverUnder;
    r.zVouchersCommission = d.vouchersCommission;
}

// The sign is kept: -25.50 is described as TILL UNDER and stored as -25.50 in both totals and in
// cash. A 0 would also read as UNDER, so callers test for a balanced day first.
void fillCarryOver(TGlgSalesPosting& r, const TLineBase& b, const QString& source, double overShort)
{
    fillCommon(r, b, source, QStringLiteral("POSCOU"),
               overShort > 0 ? QStringLiteral("Management TILL OVER") : QStringLiteral("Management TILL UNDER"));
    r.zTotalExcl = overShort;
    r.zTotalIncl = overShort;
    r.zCash = overShort;
}

void fillTransfers(TGlgSalesPosting& r, const TLineBase& b, const QString& source, double transfers)
{
    fillCommon(r, b, source, QStringLiteral("POSGTR"), QStringLiteral("TRANSFERS IN"));
    r.zTotalExcl = transfers;
    r.zTotalIncl = transfers;
}

void fillPayout(TGlgSalesPosting& r, const TLineBase& b, const TGlgPayout& p, int contraGL,
                const QString& description)
{
    fillCommon(r, b, p.branch, QStringLiteral("POSCPC"), description);
    // The payout code goes into Reference and the document number into RefNo3, the two fields Has
    // and TQueuedKeys compare. The payout's own reference is kept in RefNo1; swapping them would
    // break the duplicate tests.
    r.zReference = p.payoutCode;
    r.zContraGL = contraGL;
    // The stored amount includes VAT: 115 with 15 VAT gives 100 exclusive, 115 inclusive and 115
    // cash.
    r.zTotalExcl = p.amount - p.vatAmount;
    r.zTotalIncl = p.amount;
    r.zTotalVAT = p.vatAmount;
    r.zCash = p.amount;
    r.zRefNo1 = p.reference;
    r.zRefNo2 = p.payee.trimmed() + QLatin1Char(' ') + p.details.trimmed();
    r.zRefNo3 = p.docNo;
    r.zRefNo4 = p.glAcNo;
}

// A payout code as the code table holds it, looked up once per code.
struct TPayoutCode {
    bool found = false;
    int account = 0;
    QString description;
};
class TCodeCache {
public:
    // A code that is not found is remembered as well, so a missing code costs one look-up however
    // many payouts use it.
    TPayoutCode Get(const QString& code)
    {
        const auto it = m_codes.constFind(code);
        if (it != m_codes.constEnd())
            return *it;
        TPayoutCode v;
        // The look-up leaves the account and the description in the shared return arrays; they are
        // copied at once, before another look-up can overwrite them.
        if (sld_GetCodeMaster(QStringLiteral("POSCPC"), code))
            v = {true, xRetInt[1], xRetStr[1]};
        m_codes.insert(code, v);
        return v;
    }

private:
    QHash<QString, TPayoutCode> m_codes;
};

// Till payouts to creditors and to debtors: their money enters the clearing
// line of their branch instead of a line of their own.
bool isAccountPayout(const TGlgPayout& p)
{
    // A SUPPAY payout counts only with code CRDPMC and otherwise keeps its own line; a DEBPAY
    // payout counts whatever its code.
    return (p.glAcNo == QLatin1String("SUPPAY") && p.payoutCode == QLatin1String("CRDPMC")) ||
           p.glAcNo == QLatin1String("DEBPAY");
}

bool isCashInOut(const TGlgPayout& p)
{
    return p.glAcNo == QLatin1String("CASHOUT") || p.glAcNo == QLatin1String("CASHIN");
}

// Whether a payout gets a line of its own: the cash office's purchases
// ("PURCH", "99") and the tills' account payouts do not.
bool hasOwnLine(const TGlgPayout& p, bool till)
{
    // The two sides exclude different payouts: a till payout coded PURCH gets a line, and so does
    // a cash-office payout to a creditor.
    if (till)
        return !isAccountPayout(p);
    return p.payoutCode != QLatin1String("PURCH") && p.payoutCode != QLatin1String("99");
}

// The contra account of the tills' cash-out and cash-in payouts: GLG
// parameter 40 as a whole number. False with the parameter's text when it
// is not one.
bool cashContraAccount(int* account, QString* value)
{
    *value = sfqor_GetParamValue(QStringLiteral("GLG"), 40).trimmed();
    // Text that is no whole number, blank included, leaves account at 0 and returns false. "0"
    // converts and returns true, so the caller has to test for 0 as well.
    bool ok = false;
    *account = value->toInt(&ok);
    return ok;
}

// Shared by the reads of POSPayOuts and POSCOFPayOuts. readPayouts picks the columns by position,
// so a change of order here has to be made there too.
const char* kPayoutColumns =
    "Branch, PayoutCode, DocNo, Reference, Payee, Details, GLAcNo, COALESCE(Amount, 0), COALESCE(VATAmount, 0)";

// Texts are trimmed here because later tests compare them exactly with codes such as "SUPPAY" and
// with trimmed branches. A failed read is thrown on to the caller, which knows the table to name.
QList<TGlgPayout> readPayouts(const QString& sql, const QStringList& params)
{
    QList<TGlgPayout> out;
    for (const auto& r : uow_Read(qData->Corvane, sql, params)) {
        TGlgPayout p;
        p.branch = r.Text(0).trimmed();
        p.payoutCode = r.Text(1).trimmed();
        p.docNo = r.Text(2).trimmed();
        p.reference = r.Text(3).trimmed();
        p.payee = r.Text(4).trimmed();
        p.details = r.Text(5).trimmed();
        p.glAcNo = r.Text(6).trimmed();
        p.amount = r.Amount(7);
        p.vatAmount = r.Amount(8);
        out << p;
    }
    return out;
}

// Tender forms of a branch's extra tenders, from its own parameters 10 to 13.
void branchTenderForms(const QString& branch, QString forms[4], QString* error)
{
    QString readError;
    const QHash<int, QString> params = cdl_BranchParameters(branch, &readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return;
    }
    // Parameter 10 belongs to the first extra tender and 13 to the fourth. A blank parameter, or a
    // type without a description, leaves its entry in forms as the caller passed it.
    for (int n = 0; n < 4; ++n) {
        const QString type = params.value(10 + n).trimmed();
        if (type.isEmpty())
            continue;
        QString desc;
        sld_GetTenderDesc(type, desc);
        // xRetStr[4] is filled by the look-up just above, so nothing may be called between the
        // two.
        if (!desc.trimmed().isEmpty())
            forms[n] = xRetStr[4].trimmed();
    }
}

// The branch is compared exactly with the trimmed one from readPayouts, so it has to be passed
// trimmed.
double sumAccountPayouts(const QList<TGlgPayout>& payouts, const QString& branch)
{
    double sum = 0;
    for (const TGlgPayout& p : payouts)
        if (p.branch == branch && isAccountPayout(p))
            sum += p.amount;
    return sum;
}

void reportError(const QString& no, const QString& message, const QString& routine)
{
    sg_ShowError(no, message, kUnit, routine);
}

QString writeError(const QString& refusal, bool twoBreaks)
{
    return QStringLiteral("Error Writing GLGSalesPosting") + (twoBreaks ? QStringLiteral("\r\r") : QStringLiteral("\r")) +
           refusal;
}

// ---------------------------------------------------------------- one plan

// The setup text of GLG parameter 40 when it is not an account number.
QString cashContraFault(const QString& value)
{
    // Also used when the parameter is "0", which then reads "GLG parameter 40 is '0', not an
    // account number".
    return (value.isEmpty() ? QStringLiteral("GLG parameter 40 is blank")
                            : "GLG parameter 40 is '" + value + "', not an account number") +
           QStringLiteral(" - the ledger account of the tills' cash-out and cash-in payouts is set in the ledger "
                          "(GLG) parameters");
}

// Where a posting's payouts come from: the cash office and the tills, as
// the run reads them (each leaves out payouts without a line of their own),
// or the payouts a button was given.
enum class TPayoutSource { CashOffice, Till, Button };

// A posting being planned: the lines it queues, the journals it found
// present, the setup its lines lack and the errors it met.
class TRun {
public:
    explicit TRun(const TLineBase& base) : m_base(base) {}

    // Has to be filled before the first Sum or Post call, otherwise no line of the day would be
    // found present.
    TPosted posted;
    bool postedUnknown = false;   // the posted journals could not be read: every one counts as present
    QStringList statements;
    // Counts the lines Exists found; while postedUnknown is set nothing is counted.
    int existing = 0;
    QStringList faults;
    QList<TGlgButtonError> errors;

    bool Exists(const QString& txTp, const QString& reference, const QString& refNo3, const QString& source)
    {
        if (postedUnknown)
            return true;
        if (!posted.Has(txTp, reference, refNo3, source))
            return false;
        ++existing;
        return true;
    }

    // Queues a built line; false with the record's refusal when it was refused.
    bool Queue(TGlgSalesPosting& r, QString* refusal)
    {
        // GenerateSQL answers "0" for success and the refusal text otherwise; the statement itself
        // is then in zReturnSQL.
        const QString result = r.GenerateSQL();
        if (result != QLatin1String("0")) {
            *refusal = result;
            return false;
        }
        // A line whose key is queued already is dropped without a word: the result is still true,
        // so the caller carries on with its next line.
        if (m_queued.Add(r))
            statements << r.zReturnSQL;
        return true;
    }

    void Error(const QString& no, const QString& message, const QString& routine)
    {
        errors << TGlgButtonError{no, message, routine};
    }

    void SumDocuments();
    void PostCOFPayouts();
    void PostTillPayouts();
    void SumCOFValues(const TGlgClosingDay* closing);
    // The payout lines not posted yet, and the setup they lack; false when
    // the record refused a line (an error; the rest are not queued).
    bool PostPayouts(const QList<TGlgPayout>& payouts, TPayoutSource source);

private:
    void fault(const QString& text)
    {
        // Equal texts are kept once. The text for a code without an account names no payout, so
        // twenty payouts of that code give one fault, while texts naming a payout are listed
        // separately.
        if (!faults.contains(text))
            faults << text;
    }
    TLineBase m_base;
    TQueuedKeys m_queued;
    TCodeCache m_codes;
    TGlgSalesPosting m_rec;
    QList<TGlgPayout> m_tillPayouts;
    // Empty until the first cash-in or cash-out payout of a till needs it. After a failed
    // conversion it holds 0, so the parameter is read and complained about once per run.
    std::optional<int> m_cashContra;
};

void TRun::SumDocuments()
{
    // Document types that get no line from this summing, whatever the branch.
    static const QSet<QString> kNever = {"POSASL", "POSART", "POSCBK", "DEBPMX", "DEBPXR",
                                          "POSVCS", "POSCVN", "DEBMIN", "DEBMCR"};
    // These types are posted when the branch category is "T" and passed over otherwise.
    static const QSet<QString> kTradingOnly = {"DEBPMT", "DEBPMR", "POSLPM"};
    TRows rows;
    try {
        // Gives one row per document type and source branch, a blank source branch counting as the
        // document's Branch. These groups match the one line per type and source that TQueuedKeys
        // allows.
        rows = uow_Read(qData->Corvane, 
            QStringLiteral(
                "SELECT TRIM(TxTp), COALESCE(NULLIF(TRIM(SourceBranch), ''), TRIM(Branch)), SUM(TotalExcl), "
                "SUM(TotalIncl), SUM(TotalVAT), SUM(TotalCostExcl), SUM(TotalExempt), SUM(DocDiscount), "
                "SUM(DocDiscVAT), SUM(Cash), SUM(Cheques), SUM(CreditCards), SUM(Transfers), SUM(Vouchers), "
                "SUM(TenderAmount1), SUM(TenderAmount2), SUM(TenderAmount3), SUM(TenderAmount4), SUM(Wallets), "
                "SUM(RoundingUp), SUM(RoundingDown) FROM DOCHeader WHERE CO = $1 AND Branch = $2 AND "
                "TranDate = $3 GROUP BY 1, 2 ORDER BY 1, 2"),
            {xCO, xSHDEB, m_base.date});
    } catch (const std::exception& e) {
        // A failed read ends this part alone; glgsp_PlanDay goes on with the payouts and
        // cash-office values.
        Error(QStringLiteral("SP9001"), "SQL Error on Table: DocHeader :-\r" + serverText(e),
                    QStringLiteral("glgsp_SumDocuments"));
        return;
    }
    const bool trading = xBranchCategory.trimmed() == QLatin1String("T");
    QHash<QString, QString> descriptions;
    for (const auto& row : rows) {
        const QString txTp = row.Text(0).trimmed();
        const QString source = row.Text(1).trimmed();
        if (kNever.contains(txTp) || (kTradingOnly.contains(txTp) && !trading))
            continue;
        // The test is for the group as a whole: once a line for the type and source branch stands,
        // the group is skipped, including documents added to it after that posting.
        if (Exists(txTp, QString(), QString(), source))
            continue;
        // One type can come back for several source branches, so its description is looked up once
        // and kept.
        if (!descriptions.contains(txTp)) {
            QString desc;
            if (!txTp.isEmpty())
                sld_GetTxDesc(txTp, desc);
            descriptions.insert(txTp, desc);
        }
        fillCommon(m_rec, m_base, source, txTp, descriptions.value(txTp));
        // The argument is the column's place in the SELECT, counted from 0: TotalExcl is 2, Cash
        // is 9, RoundingDown is 20. A column inserted in the middle shifts all that follow it.
        const auto v = [&](int i) { return sg_RoundTo(2, row.Amount(i)); };
        m_rec.zTotalExcl = v(2);
        m_rec.zTotalIncl = v(3);
        m_rec.zTotalVAT = v(4);
        m_rec.zTotalCost = v(5);
        m_rec.zTotalExempt = v(6);
        m_rec.zDocDiscount = v(7);
        m_rec.zDocDiscVAT = v(8);
        m_rec.zCash = v(9);
        m_rec.zCheques = v(10);
        m_rec.zCreditcards = v(11);
        m_rec.zTransfers = v(12);
        m_rec.zVouchers = v(13);
        m_rec.zTenderAmount1 = v(14);
        m_rec.zTenderAmount2 = v(15);
        m_rec.zTenderAmount3 = v(16);
        m_rec.zTenderAmount4 = v(17);
        m_rec.zWallets = v(18);
        m_rec.zRoundingUp = v(19);
        m_rec.zRoundingDown = v(20);
        QString refusal;
        // A refused line ends the summing; the groups queued before it stay in the statements.
        if (!Queue(m_rec, &refusal)) {
            Error(QStringLiteral("SP9002"), writeError(refusal, false), QStringLiteral("glgsp_Post_Transactions"));
            return;
        }
    }
}

bool TRun::PostPayouts(const QList<TGlgPayout>& payouts, TPayoutSource source)
{
    const bool till = source == TPayoutSource::Till;
    for (const TGlgPayout& p : payouts) {
        // Payouts given by a button are not filtered, so a purchase or an account payout handed
        // over there gets its line.
        if (source != TPayoutSource::Button && !hasOwnLine(p, till))
            continue;
        // With a blank document number the test covers the code alone, and with a blank code as
        // well any payout line of the branch.
        if (Exists(QStringLiteral("POSCPC"), p.payoutCode, p.docNo, p.branch))
            continue;
        int contra = 0;
        QString details;
        if (till && isCashInOut(p)) {
            // Reading the parameter on first use means that a day without cash-in or cash-out
            // payouts raises no fault over a missing setting.
            if (!m_cashContra) {
                int account = 0;
                QString value;
                if (!cashContraAccount(&account, &value) || account == 0)
                    fault(cashContraFault(value));
                m_cashContra = account;
            }
            contra = *m_cashContra;
            // The code table is not consulted for these, so the payout's own details serve as the
            // description.
            details = p.details;
        } else if (p.payoutCode.isEmpty()) {
            // Movements of the cash office without a code (ATM, returns,
            // debtors) are told apart by their group; a management payout's
            // account is its code's.
            if (p.glAcNo == QLatin1String("MANPAY"))
                fault("Management payout " + p.docNo + " of branch " + p.branch +
                      " has no payout code - its ledger account comes from its payout code");
        } else {
            // The code has to exist and also carry an account; each lack has its own text because
            // each is put right differently.
            const TPayoutCode code = m_codes.Get(p.payoutCode);
            if (!code.found)
                fault("Payout code '" + p.payoutCode + "' (payout " + p.docNo + " of branch " + p.branch +
                      ") is not set up - payout codes are kept in the code table under type POSCPC");
            else if (code.account == 0)
                fault("Payout code '" + p.payoutCode +
                      "' has no ledger account - set its GL account in the code table under type POSCPC");
            contra = code.account;
            details = code.description;
        }
        // A line with a setup fault is still queued, so that one pass can gather the faults of the
        // other payouts too. It does not reach the table from here: glgsp_PostSalesJournals and
        // TButtonPost::Payouts both stop when there are faults.
        fillPayout(m_rec, m_base, p, contra, details);
        QString refusal;
        if (!Queue(m_rec, &refusal)) {
            // The same refusal is reported under the number and routine of whoever asked, the
            // button or the run.
            if (source == TPayoutSource::Button)
                Error(QStringLiteral("220-23"), writeError(refusal, false), QStringLiteral("btnPOSCPCClick"));
            else
                Error(QStringLiteral("SP9008"), writeError(refusal, true), QStringLiteral("glgsp_Post_Payouts"));
            return false;
        }
    }
    return true;
}

void TRun::PostCOFPayouts()
{
    QList<TGlgPayout> payouts;
    try {
        // Reads all branches of the company; each payout carries its own branch into SourceBranch.
        payouts = readPayouts("SELECT " + QString::fromLatin1(kPayoutColumns) +
                                  " FROM POSCOFPayOuts WHERE CO = $1 AND PayDate = $2 ORDER BY Branch, RecID",
                              {xCO, m_base.date});
    } catch (const std::exception& e) {
        Error(QStringLiteral("SP9007"), "SQL Error on Table: POSCOFPayOuts :-\r" + serverText(e),
                    QStringLiteral("glgsp_Post_Payouts"));
        return;
    }
    PostPayouts(payouts, TPayoutSource::CashOffice);
}

void TRun::PostTillPayouts()
{
    try {
        // The full list is kept, account payouts included: PostPayouts passes over those, and
        // SumCOFValues adds them to the clearing line of their branch.
        m_tillPayouts = readPayouts("SELECT " + QString::fromLatin1(kPayoutColumns) +
                                        " FROM POSPayOuts WHERE CO = $1 AND PayDate = $2 ORDER BY Branch, RecID",
                                    {xCO, m_base.date});
    } catch (const std::exception& e) {
        Error(QStringLiteral("SP9007"), "SQL Error on Table: POSPayOuts :-\r" + serverText(e),
                    QStringLiteral("glgsp_Post_Payouts"));
        return;
    }
    PostPayouts(m_tillPayouts, TPayoutSource::Till);
}

void TRun::SumCOFValues(const TGlgClosingDay* closing)
{
    struct TDay {
        QString branch;
        TCofDayValues v;
    };
    QList<TDay> days;
    try {
        // The values below are read by position, so the SELECT and the r.Amount numbers have to
        // change together.
        for (const auto& r : uow_Read(qData->Corvane, 
                 QStringLiteral("SELECT Branch, Cash, Cheques, CreditCards, VouchersUnPaid, Tender1Amount, "
                                "Tender2Amount, Tender3Amount, Tender4Amount, Wallets, Transfers, Deposits, "
                                "OpenFloat, CloseFloat, RoundingUp, RoundingDown, FloatVariance, TillsOverUnder, "
                                "VouchersCommission, Vouchers FROM POSCOFConsolidateHist WHERE CO = $1 AND "
                                "TranDate = $2 ORDER BY Branch, RecID"),
                 {xCO, m_base.date})) {
            TDay d;
            d.branch = r.Text(0).trimmed();
            d.v.cash = r.Amount(1);
            d.v.cheques = r.Amount(2);
            d.v.creditCards = r.Amount(3);
            d.v.vouchersUnPaid = r.Amount(4);
            // Tender1Amount to Tender4Amount are columns 5 to 8.
            for (int n = 0; n < 4; ++n)
                d.v.tender[n] = r.Amount(5 + n);
            d.v.wallets = r.Amount(9);
            d.v.transfers = r.Amount(10);
            d.v.deposits = r.Amount(11);
            d.v.openFloat = r.Amount(12);
            d.v.closeFloat = r.Amount(13);
            d.v.roundingUp = r.Amount(14);
            d.v.roundingDown = r.Amount(15);
            d.v.floatVariance = r.Amount(16);
            d.v.tillsOverUnder = r.Amount(17);
            d.v.vouchersCommission = r.Amount(18);
            d.v.vouchers = r.Amount(19);
            days << d;
        }
    } catch (const std::exception& e) {
        Error(QStringLiteral("SP9003"), "SQL Error on Table: POSCOFConsolidateHist :-\r" + serverText(e),
                    QStringLiteral("glgsp_Sum_COFValues"));
        return;
    }
    // The day being closed in the caller's unit of work, where its history
    // row will stand.
    if (closing) {
        // The rows are ordered by branch, and the loop walks past those up to the closing one.
        // With rows for 01 and 03 and 02 closing, it stops at position 1 and 02 goes between them.
        // If the branch already has a history row, that row is used and the closing values are
        // not.
        const QString branch = closing->branch.trimmed();
        int at = 0;
        bool present = false;
        for (; at < days.size() && days.at(at).branch <= branch; ++at)
            present = present || days.at(at).branch == branch;
        if (!present)
            days.insert(at, TDay{branch, closing->values});
    }
    // GLG parameters 37, 38 and 39 set to "Y" hold back the transfers, the clearing and the
    // over/under line, in that order, for all branches of the run.
    const bool noTransfers = sfqor_GetParamValue(QStringLiteral("GLG"), 37).trimmed() == QLatin1String("Y");
    const bool noClearing = sfqor_GetParamValue(QStringLiteral("GLG"), 38).trimmed() == QLatin1String("Y");
    const bool noCarryOver = sfqor_GetParamValue(QStringLiteral("GLG"), 39).trimmed() == QLatin1String("Y");
    for (const TDay& d : days) {
        const TCofDayValues& v = d.v;
        // Transfers, deposits and floats do not count as tendered. A branch with 900 in transfers
        // and no tender gets none of the three lines, not even the transfers one.
        const double tendered = v.cash + v.cheques + v.creditCards + v.vouchersUnPaid + v.tender[0] + v.tender[1] +
                                v.tender[2] + v.tender[3] + v.wallets;
        if (tendered <= 0)
            continue;
        QString error;
        // A failure comes back through error with the figure at 0, so error is tested before the
        // figure is used.
        const double overShort = glgsp_DayOverShort(d.branch, m_base.date, v, &error);
        if (!error.isEmpty()) {
            // Without the day's movements the figure is unknown: no
            // over/under line rather than a wrong one.
            Error(QStringLiteral("SP9007"), "SQL Error on Table: POSCOFPayOuts :-\r" + error,
                        QStringLiteral("glgsp_Sum_COFValues"));
        } else if (!sg_SameAmount(overShort, 0) && !noCarryOver &&
                   !Exists(QStringLiteral("POSCOU"), QString(), QString(), d.branch)) {
            fillCarryOver(m_rec, m_base, d.branch, overShort);
            QString refusal;
            if (!Queue(m_rec, &refusal))
                Error(QStringLiteral("SP9005"), writeError(refusal, true),
                            QStringLiteral("glgsp_Write_Till_CarryOver"));
        }
        if (!noTransfers && v.transfers > 0 && !Exists(QStringLiteral("POSGTR"), QString(), QString(), d.branch)) {
            fillTransfers(m_rec, m_base, d.branch, v.transfers);
            QString refusal;
            if (!Queue(m_rec, &refusal))
                Error(QStringLiteral("SP9006"), writeError(refusal, true),
                            QStringLiteral("glgsp_Write_Transfers"));
        }
        // This does not depend on the over/under figure: the clearing line is planned even when
        // that figure could not be worked out.
        if (!noClearing && !Exists(QStringLiteral("POSCOG"), QString(), QString(), d.branch)) {
            fillClearing(m_rec, m_base, d.branch, v, sumAccountPayouts(m_tillPayouts, d.branch));
            QString refusal;
            if (!Queue(m_rec, &refusal))
                Error(QStringLiteral("SP9004"), writeError(refusal, true),
                            QStringLiteral("glgsp_Sum_COFValues"));
        }
    }
}

} // namespace

// ---------------------------------------------------------------- shared

TGlgPlan glgsp_PlanDay(const QString& date, bool cofValues, const TGlgClosingDay* closing)
{
    TGlgPlan plan;
    try {
        // Taken before the posted lines are read, so the read sees what an earlier holder wrote.
        // The plan shares ownership of the lock, so the day stays locked as long as the plan or a
        // copy of it lives; a caller has to keep it until its statements are written.
        plan.lock = std::make_shared<TGlgDayLock>(date);
    } catch (const std::exception& e) {
        plan.stop = "SQL Error on Table: GLGSalesPosting :-\r" + serverText(e);
        return plan;
    }
    try {
        QString refusal;
        plan.ap = glgsp_OpenPeriod(date, &refusal);
        TRun run(lineBase(date, plan.ap));
        // Planning goes on without a period, so the user learns of the other setup faults in the
        // same attempt.
        if (plan.ap == 0) {
            plan.periodRefusal = refusal.isEmpty() ? QStringLiteral("No Period Found") : refusal;
            // Called for the text it leaves in xErrMessage, since glgsp_OpenPeriod may have
            // returned before asking it.
            sld_ValidAP(date);
            run.faults << xErrMessage.trimmed() +
                              QStringLiteral(" - accounting periods are set up in the General Ledger");
        }
        QString readError;
        run.posted = readPosted(date, &readError);
        if (!readError.isEmpty())
            run.Error(QStringLiteral("SP9000"), "SQL Error on Table: GLGSalesPosting :-\r" + readError,
                      QStringLiteral("glgsp_JournalsExists"));
        run.SumDocuments();
        run.PostCOFPayouts();
        // Has to come before SumCOFValues, which takes the account payouts from the list this call
        // stores; in the other order the clearing cash would lack them.
        run.PostTillPayouts();
        if (cofValues)
            run.SumCOFValues(closing);
        // Copied after all parts have run, so a plan ended by an exception has its stop text and
        // no statements.
        plan.statements = run.statements;
        plan.existing = run.existing;
        plan.faults = run.faults;
        plan.errors = run.errors;
    } catch (const EQorError& e) {
        // A failed look-up stops the posting before anything is written.
        plan.stop = e.Message;
    } catch (const std::exception& e) {
        plan.stop = serverText(e);
    }
    return plan;
}

// Gives 0 in two cases: no period for the date, with refusal blank, or a period that sld_ValidAP
// turns down, with its text in refusal. glgsp_PlanDay replaces the blank with "No Period Found".
int glgsp_OpenPeriod(const QString& date, QString* refusal)
{
    if (refusal)
        refusal->clear();
    const int ap = sld_GetPeriod(date);
    if (ap == 0)
        return 0;
    if (!sld_ValidAP(date)) {
        if (refusal)
            *refusal = xErrMessage;
        return 0;
    }
    return ap;
}

// Joins the stored day values with the payout movements and the tender forms of the branch, and
// leaves the arithmetic to cof_OverShort. The result 0 stands for a balanced day and for a failed
// read alike, so the caller has to check error.
double glgsp_DayOverShort(const QString& branch, const QString& date, const TCofDayValues& day, QString* error)
{
    QString readError;
    const TCofMovements m = cdl_SumPayOuts(branch, date, &readError);
    TCofDayFigures f;
    // Skipped after a failed movements read, so the first error is the one reported.
    if (readError.isEmpty())
        branchTenderForms(branch, f.tenderForm, &readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return 0;
    }
    f.openFloat = day.openFloat;
    f.closeFloat = day.closeFloat;
    f.cash = day.cash;
    f.cheques = day.cheques;
    f.creditCards = day.creditCards;
    f.vouchers = day.vouchers;
    f.transfers = day.transfers;
    f.wallets = day.wallets;
    for (int n = 0; n < 4; ++n)
        f.tender[n] = day.tender[n];
    f.deposits = day.deposits;
    f.payOuts = m.payOuts;
    f.replenishments = m.replenishments;
    f.atmReplenish = m.atmReplenish;
    f.atmReturn = m.atmReturn;
    return cof_OverShort(f);
}

// The sum the run takes from its stored till payouts, read afresh for one branch. On a failed read
// it is 0 with error set.
double glgsp_TillAccountPayouts(const QString& branch, const QString& date, QString* error)
{
    try {
        return sumAccountPayouts(
            readPayouts("SELECT " + QString::fromLatin1(kPayoutColumns) +
                            " FROM POSPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3 ORDER BY RecID",
                        {xCO, branch, date}),
            branch);
    } catch (const std::exception& e) {
        if (error)
            *error = serverText(e);
        return 0;
    }
}

bool glgsp_JournalsExists(const QString& txTp, const QString& reference, const QString& refNo3,
                          const QString& sourceBranch)
{
    QString error;
    // Tests the date in glgspTranDate, so that has to be set first. A failed read is shown to the
    // user and answers false, without counting.
    const bool posted = glgsp_Posted(sourceBranch, glgspTranDate, txTp, reference, refNo3, &error);
    if (!error.isEmpty()) {
        reportError(QStringLiteral("SP9000"), "SQL Error on Table: GLGSalesPosting :-\r" + error,
                    QStringLiteral("glgsp_JournalsExists"));
        return false;
    }
    if (posted)
        ++glgspExistsCount;
    return posted;
}

// ---------------------------------------------------------------- the run

bool glgsp_PostSalesJournals()
{
    glgspErrorMsg.clear();
    glgspExistsCount = 0;
    const QString date = glgspTranDate.trimmed();
    if (date.isEmpty()) {
        glgspErrorMsg = QStringLiteral("No Transaction Date");
        return false;
    }
    // The plan keeps the day's lock until its lines are written.
    const TGlgPlan plan = glgsp_PlanDay(date, glgspSkipCOFValues.trimmed() != QLatin1String("Y"));
    // Set before the refusals below, so the caller sees 0 when no open period was found.
    glgspAP = plan.ap;
    if (!plan.stop.isEmpty()) {
        glgspErrorMsg = plan.stop;
        return false;
    }
    if (plan.ap == 0) {
        glgspErrorMsg = plan.periodRefusal;
        return false;
    }
    // Errors are shown but do not stop the run: what the other parts planned is still written. A
    // setup fault, in contrast, stops everything below.
    for (const TGlgButtonError& e : plan.errors)
        reportError(e.errorNo, e.message, e.routine);
    glgspExistsCount = plan.existing;
    if (!plan.faults.isEmpty()) {
        glgspErrorMsg = plan.faults.join(QLatin1Char('\r'));
        return false;
    }
    if (!plan.statements.isEmpty()) {
        // All lines go in one batch, the first statement marked "NEW" and the rest blank.
        TSideBatch batch;
        for (int i = 0; i < plan.statements.size(); ++i)
            sg_AddSQL(plan.statements.at(i), i == 0 ? QStringLiteral("NEW") : QString());
        return qData->qor_ExecSQL(1);
    }
    // Reached when there is nothing to write. Three lines present and none new gives false with
    // this message; three present and two new writes the two above and returns that result; a day
    // with nothing to post at all is a success.
    if (plan.existing > 0) {
        glgspErrorMsg = QStringLiteral("Some Txan.Types were already posted ");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the screen's buttons

QList<TGlgPayout> glgsp_ManagementPayouts(const QString& branch, const QString& date, QString* error)
{
    try {
        // The result can be handed to glgsp_PostPayouts. An empty list means no management payouts
        // or a failed read, told apart by error.
        return readPayouts("SELECT " + QString::fromLatin1(kPayoutColumns) +
                               " FROM POSCOFPayOuts WHERE CO = $1 AND Branch = $2 AND PayDate = $3 AND "
                               "TRIM(GLAcNo) = 'MANPAY' ORDER BY RecID",
                           {xCO, branch, date});
    } catch (const std::exception& e) {
        if (error)
            *error = serverText(e);
        return {};
    }
}

namespace {

// One button's posting: under the day's lock, with the day's lines read
// once, planned as the run plans them and written in a batch of its own.
class TButtonPost {
public:
    TButtonPost(const QString& date, int ap, TGlgButtonResult& result)
        : m_lock(date), base(lineBase(date, ap)), m_run(base), m_result(result)
    {
        QString error;
        // Runs in the constructor body, when m_lock already holds the day, so lines written by an
        // earlier holder are included.
        m_run.posted = readPosted(date, &error);
        if (!error.isEmpty()) {
            // A failed read counts every journal as existing.
            m_run.postedUnknown = true;
            m_result.errors << TGlgButtonError{QStringLiteral("220-26"),
                                               "SQL Error on Table: GLGSalesPosting :-\r" + error,
                                               QStringLiteral("JournalExists")};
        }
    }
    bool Exists(const QString& txTp, const QString& reference, const QString& refNo3, const QString& source)
    {
        return m_run.Exists(txTp, reference, refNo3, source);
    }
    bool Queue(const QString& errorNo, const QString& routine)
    {
        QString refusal;
        // Writes whatever rec holds, so the caller fills it first.
        if (m_run.Queue(rec, &refusal))
            return true;
        m_result.errors << TGlgButtonError{errorNo, writeError(refusal, false), routine};
        return false;
    }
    // The payout lines through the run's own plan: a setup fault refuses
    // them all, as a refused line does.
    bool Payouts(const QList<TGlgPayout>& payouts)
    {
        const bool queued = m_run.PostPayouts(payouts, TPayoutSource::Button);
        m_result.errors << m_run.errors;
        // Emptied once handed over, so a second call would not report the same errors again.
        m_run.errors.clear();
        // Tested before the queued result, because PostPayouts returns true for lines that have a
        // setup fault.
        if (!m_run.faults.isEmpty()) {
            m_result.refusal = QStringLiteral("Cannot Post the Payouts: ") + m_run.faults.join(QStringLiteral("; "));
            return false;
        }
        return queued;
    }
    // Runs the batch; a failure is reported by the data module.
    void Run()
    {
        for (int i = 0; i < m_run.statements.size(); ++i)
            sg_AddSQL(m_run.statements.at(i), i == 0 ? QStringLiteral("NEW") : QString());
        m_result.ok = qData->qor_ExecSQL(1);
        // Counts the lines of the batch, or 0 when it failed.
        m_result.written = m_result.ok ? int(m_run.statements.size()) : 0;
    }

private:
    // Members are built in the order they are declared and destroyed in reverse, so standing first
    // means the day is locked before anything else happens and released after everything else is
    // gone.
    TGlgDayLock m_lock;
    TSideBatch m_batch;

public:
    // Has to stay above m_run, which is built from it.
    const TLineBase base;
    TGlgSalesPosting rec;

private:
    TRun m_run;
    // Refers to the caller's result, which therefore has to be declared before the TButtonPost and
    // outlive it.
    TGlgButtonResult& m_result;
};

} // namespace

// The same test as TPosted::Has, asked of the database for a single line. It takes no lock, so
// another workstation may post the line right after the answer; the posting functions test again
// under the lock.
bool glgsp_Posted(const QString& branch, const QString& date, const QString& txTp, const QString& reference,
                  const QString& refNo3, QString* error)
{
    QString sql = QStringLiteral("SELECT count(*) FROM GLGSalesPosting WHERE CO = $1 AND "
                                 "COALESCE(NULLIF(TRIM(SourceBranch), ''), Branch) = $2 AND TranDate = $3 AND "
                                 "TRIM(TxTp) = $4");
    QStringList params{xCO, branch.trimmed(), date.trimmed(), txTp.trimmed()};
    if (!reference.trimmed().isEmpty()) {
        params << reference.trimmed();
        // The placeholder takes its number from the parameter count: RefNo3 becomes $6 after a
        // reference and $5 without one.
        sql += QStringLiteral(" AND TRIM(Reference) = $%1").arg(params.size());
    }
    if (!refNo3.trimmed().isEmpty()) {
        params << refNo3.trimmed();
        sql += QStringLiteral(" AND TRIM(RefNo3) = $%1").arg(params.size());
    }
    try {
        const TRows r = uow_Read(qData->Corvane, sql, params);
        return !r.Empty() && r[0].Integer(0) > 0;
    } catch (const std::exception& e) {
        if (error)
            *error = serverText(e);
        return false;
    }
}

TGlgButtonResult glgsp_PostCashOnHand(const QString& branch, const QString& date, int ap, const TCofDayValues& day)
{
    TGlgButtonResult result;
    QString error;
    // Read before the day is locked, so a failure here returns without having waited for another
    // workstation.
    const double accountPayouts = glgsp_TillAccountPayouts(branch, date, &error);
    if (!error.isEmpty()) {
        result.errors << TGlgButtonError{QStringLiteral("220-21"), "SQL Error on Table: POSPayOuts :-\r" + error,
                                         QStringLiteral("btnPOSCOGClick")};
        return result;
    }
    TButtonPost post(date, ap, result);
    // GLG parameters 37 and 38 are not consulted here; they hold back the run's lines, not the
    // button's.
    if (post.Exists(QStringLiteral("POSCOG"), QString(), QString(), branch)) {
        result.refusal = QStringLiteral("Cash Onhand Entry Already Posted");
        return result;
    }
    // The transfers-in line goes with it unless it stands already; a
    // refused transfers line leaves the cash on hand to be posted.
    if (day.transfers > 0 && !post.Exists(QStringLiteral("POSGTR"), QString(), QString(), branch)) {
        fillTransfers(post.rec, post.base, branch, day.transfers);
        post.Queue(QStringLiteral("220-20"), QStringLiteral("btnPOSCOGClick"));
    }
    // The record can be filled again because Queue has already copied the transfers statement into
    // the list.
    fillClearing(post.rec, post.base, branch, day, accountPayouts);
    if (!post.Queue(QStringLiteral("220-19"), QStringLiteral("btnPOSCOGClick")))
        return result;
    post.Run();
    return result;
}

TGlgButtonResult glgsp_PostPayouts(const QString& branch, const QString& date, int ap,
                                   const QList<TGlgPayout>& payouts)
{
    TGlgButtonResult result;
    TButtonPost post(date, ap, result);
    // Works on a copy in which each payout gets the button's branch, since that branch becomes the
    // SourceBranch and part of the existence test.
    QList<TGlgPayout> own = payouts;
    for (TGlgPayout& p : own)
        p.branch = branch;
    // One refused payout posts none of them.
    if (!post.Payouts(own))
        return result;
    post.Run();
    return result;
}

TGlgButtonResult glgsp_PostCarryOver(const QString& branch, const QString& date, int ap, const TCofDayValues& day)
{
    TGlgButtonResult result;
    QString error;
    const double overShort = glgsp_DayOverShort(branch, date, day, &error);
    if (!error.isEmpty()) {
        result.errors << TGlgButtonError{QStringLiteral("220-21"),
                                         "SQL Error on Table: POSCOFPayOuts :-\r" + error,
                                         QStringLiteral("btnPOSCOUClick")};
        return result;
    }
    // Settled before the lock is taken, as a balanced day needs neither the lock nor the posted
    // lines.
    if (sg_SameAmount(overShort, 0)) {
        result.refusal = QStringLiteral("Till is BALANCED: Nothing to Post");
        return result;
    }
    // The period in ap goes into the line as given; unlike glgsp_PlanDay, the button functions do
    // not look it up.
    TButtonPost post(date, ap, result);
    if (post.Exists(QStringLiteral("POSCOU"), QString(), QString(), branch)) {
        result.refusal = QStringLiteral("Till Over/Under Entry Already Posted");
        return result;
    }
    fillCarryOver(post.rec, post.base, branch, overShort);
    if (!post.Queue(QStringLiteral("220-25"), QStringLiteral("btnPOSCOUClick")))
        return result;
    post.Run();
    return result;
}
