/*
 * Sells vouchers on a debtor's account, either as a fresh run of numbers or by authorising a
 * stored batch. Both paths fill a TAccountSale, let Create_SaleDocument queue the document, the
 * balance update and the debtor transaction, add one row per voucher, and run the queue as one
 * batch. The statement queue is shared session state that sg_AddSQL appends to in order, so it has
 * to be empty before a build and cleared after a failed one. The SMS fields are shared in the same
 * way, and messages are sent apart from that batch, by calls of their own.
 */
#include "SysVoucherSale.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysComms.h"
#include "SysDeb.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSendSMS.h"
#include "SysSession.h"
#include "SysVouchers.h"
#include "vtDebBalance.h"
#include "vtDebTxan.h"
#include "vtDocDetails.h"
#include "vtDocHeader.h"
#include "vtPOSVouchers.h"
#include "vtSvrTrig.h"

#include <QDate>
#include <QLocale>

using namespace qor;

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
constexpr int kRecipientWidth = 25;   // the voucher's RetnCounterNo

// The debtor's row, locked: generations on one account go one after the
// other, and what the first has booked is in the second's read of the
// open-to-buy.
QString accountLockSQL(const QString& account)
{
    // A row lock lasts until its transaction ends, so it only helps when the read of the
    // open-to-buy and the booking follow it in the same transaction. Generate_Vouchers therefore
    // queues this statement ahead of both.
    return "SELECT Account FROM DEBMaster WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(xSHDEB) +
           " AND Account = " + vt_Text(account) + " FOR UPDATE";
}

// The account's open-to-buy without a pre-authorisation: its credit limit
// less its balance in the period, as GetAccountData reads it.
QString openToBuySQL(const QString& account)
{
    // With a limit of 5000 and a balance of 3200 this reads 1800. The alias is not quoted, so the
    // server returns it in lower case, which is how Generate_Vouchers looks it up.
    return "SELECT M.CreditLimit - B.openingbalance AS OpenToBuy FROM DEBMaster M, deb_get_currentbalance(" +
           vt_Text(xCO) + ", " + vt_Text(xSHDEB) + ", " + vt_Text(account) + ", " + vt_Integer(xAP) +
           ") B WHERE M.CO = " + vt_Text(xCO) + " AND M.Branch = " + vt_Text(xSHDEB) + " AND M.Account = " +
           vt_Text(account);
}

// A print of a batch's lines: changes whenever a line is added, removed or
// edited. Used when the lines are read and again by the guard statement.
QString linesPrintExpr(const QString& co, const QString& branch, const QString& batchNo)
{
    // The three arguments are SQL expressions and not values: placeholders when the lines are
    // read, quoted literals in the guard. Joining a null with || gives null and string_agg skips
    // nulls, so without the inner COALESCE a line lacking a key, cell number or name would drop
    // out of the print. The order by RecID gives the same rows the same print, and the outer
    // COALESCE turns a batch without lines into an empty string.
    return "(SELECT COALESCE(md5(string_agg(P.RecID || '|' || P.VoucherNo || '|' || COALESCE(P.VoucherKey, '') ||"
           " '|' || P.VoucherValue::text || '|' || COALESCE(P.CellNo, '') || '|' || COALESCE(P.VouchName, ''),"
           " ',' ORDER BY P.RecID)), '') FROM POSVouchBulkDetl P WHERE P.CO = " +
           co + " AND P.Branch = " + branch + " AND P.BatchNo = " + batchNo + ")";
}

void showReadError(const QString& table, const QString& server, const QString& screen, const QString& routine)
{
    sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: " + table + " :-\r" + server, screen, routine);
}

QString stamp() { return sg_GetDate(0); }

// Whole days from a parameter or code field; 0 when blank or no number.
int daysOf(const QString& text)
{
    // " 30 " gives 30, while "-5", "abc" and blank all give 0, so a caller never gets a negative
    // number of days.
    bool ok = false;
    const int d = text.trimmed().toInt(&ok);
    return ok && d > 0 ? d : 0;
}

} // namespace

// ====================================================================== reads

bool GetDebtorsData(const QString& screen, const QString& account, TSaleDebtor& out)
{
    // The result is reset first, so Found stays false on both ways out that return false. A failed
    // read has been shown to the user by then, but a missing debtor has not: that message is left
    // to the caller. The row is looked up in xSHDEB, the branch that holds the debtors, and not in
    // the selling branch.
    out = TSaleDebtor{};
    TQuery q(QStringLiteral("qryDebtor"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM DEBMaster WHERE CO = $1 AND Branch = $2 AND Account = $3");
    q.Params = {xCO, xSHDEB, account.trimmed()};
    try {
        q.Open();
    } catch (const EQorError& e) {
        showReadError(QStringLiteral("DEBMASTER"), e.Message, screen, QStringLiteral("GetDebtorsData"));
        return false;
    }
    if (q.IsEmpty())
        return false;
    const auto s = [&](const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); };
    out.Found = true;
    out.Account = s("Account");
    out.Name = s("Name");
    out.BusAddress1 = s("BusAddress1");
    out.BusAddress2 = s("BusAddress2");
    out.BusAddress3 = s("BusAddress3");
    out.BusAddress4 = s("BusAddress4");
    out.Contact = s("Contact");
    out.CellPhone = s("CellPhone");
    out.Fax = s("Fax");
    out.VATNumber = s("VATNumber");
    out.Salesrep = s("Salesrep");
    out.PreAuthInd = s("PreAuthInd");
    out.CreditLimit = q.FieldByName("CreditLimit").AsFloat();
    out.TermFromValue = q.FieldByName("TermFromValue").AsInteger();
    return true;
}

bool GetVoucherStockData(const QString& screen, TSaleStock& out)
{
    // Which stock item stands for a voucher is set by POS parameter 11, so a blank or wrong
    // parameter ends as a missing row. As with the debtor, false without a message means no such
    // item, and the callers name the parameter in their refusal.
    out = TSaleStock{};
    TQuery q(QStringLiteral("qryVoucherStock"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM STKMaster WHERE CO = $1 AND Branch = $2 AND StockCode = $3");
    q.Params = {xCO, xSHSTK, sfqor_GetParamValue(QStringLiteral("POS"), 11).trimmed()};
    try {
        q.Open();
    } catch (const EQorError& e) {
        showReadError(QStringLiteral("STKMASTER"), e.Message, screen, QStringLiteral("GetVoucherStockData"));
        return false;
    }
    if (q.IsEmpty())
        return false;
    const auto s = [&](const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); };
    out.Found = true;
    out.StockCode = s("StockCode");
    out.LinkCode = s("LinkCode");
    out.Description1 = s("Description1");
    out.Description2 = s("Description2");
    out.DeptCode = s("DeptCode");
    out.SubDept = s("SubDept");
    out.StockType = s("StockType");
    out.PackSize = s("PackSize");
    out.SerialTrack = s("SerialTrack");
    out.BarCode = s("BarCode");
    out.Variant = s("Variant");
    out.Units = q.FieldByName("Units").AsInteger();
    out.SqmBox = q.FieldByName("SqmBox").AsFloat();
    return true;
}

bool vs_VoucherSmsReady(const QString& screen, bool sending, TBatchSmsTemplate& out, QString& refusal)
{
    // False with an empty refusal means that reading the template failed and was already reported,
    // which Validate_Input passes on as its shown flag. The gateway is asked only when a message
    // is to go out; with sending false, a usable template is enough.
    refusal.clear();
    if (!Get_SMS_Message(screen, out)) {
        if (!out.ReadFailed)
            refusal = QStringLiteral("Message NOT SET UP for Voucher SMS");
        return false;
    }
    if (sending)
        refusal = ssms_GatewayRefusal();
    return refusal.isEmpty();
}

TOpenToBuy GetAccountData(const QString& screen, const QString& account, double creditLimit,
                          const QString& preAuthInd, const QString& date)
{
    TOpenToBuy o;
    // The plain answer is the limit less the balance in period xAP. It stands unless the debtor is
    // marked for pre-authorisation and CO parameter 21 is not "N". A pre-authorisation then found
    // for the date replaces the amount and is not added to it: with 1800 free and 500
    // pre-authorised, the answer is 500.
    o.Amount = creditLimit - deb_GetDEBBalance(account.trimmed(), xAP);
    if (preAuthInd.trimmed() != QLatin1String("Y"))
        return o;
    if (sfqor_GetParamValue(QStringLiteral("CO"), 21).trimmed() == QLatin1String("N"))
        return o;
    TQuery q(QStringLiteral("qryPreAuth"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT RecID, OpenToBuy FROM DEBPreAuth WHERE CO = $1 AND Branch = $2 AND Account = $3"
                            " AND TranDate = $4 AND Status = 'O' ORDER BY RecID LIMIT 1");
    // Pre-authorisations are looked up under the selling branch, while the debtor's own row is
    // kept under xSHDEB. Of several open ones for the day, the one with the lowest RecID is taken.
    q.Params = {xCO, xBranch, account.trimmed(), date.trimmed()};
    try {
        q.Open();
    } catch (const EQorError& e) {
        showReadError(QStringLiteral("DEBPreAuth"), e.Message, screen, QStringLiteral("GetAccountData"));
        return o;
    }
    // The RecID goes along with the amount because the sale has to close this very row.
    // Create_SaleDocument takes a PreAuthRecID of 0 as a sale without a pre-authorisation.
    if (!q.IsEmpty()) {
        o.Amount = q.FieldByName("OpenToBuy").AsFloat();
        o.PreAuthRecID = q.FieldByName("RecID").AsInteger();
    }
    return o;
}

bool Verify_ReferenceNo(const QString& screen, const QString& referenceNo, QString& message)
{
    // True means that the reference is taken, with a message describing the earliest voucher that
    // carries it. False covers both a free reference and a failed read, the latter after its error
    // was shown. Case and outer blanks do not count, so " ab12" matches "AB12". A blank reference
    // matches vouchers stored with a blank one, so the caller has to decide whether to ask at all.
    message.clear();
    TQuery q(QStringLiteral("qryVoucherRef"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT VoucherNo, DateCreated, Description FROM POSVouchers WHERE CO = $1"
                            " AND VoucherBranch = $2 AND upper(trim(ReferenceNo)) = upper($3) ORDER BY RecID LIMIT 1");
    q.Params = {xCO, xBranch, referenceNo.trimmed()};
    try {
        q.Open();
    } catch (const EQorError& e) {
        showReadError(QStringLiteral("POSVouchers"), e.Message, screen, QStringLiteral("Verify_ReferenceNo"));
        return false;
    }
    if (q.IsEmpty())
        return false;
    message = "Voucher Reference Already on the system\rVoucher No." + q.FieldByName("VoucherNo").AsString() +
              "   Date: " + q.FieldByName("DateCreated").AsString() + "\rDetails: " +
              q.FieldByName("Description").AsString();
    return true;
}

// ====================================================================== the sale

bool Create_SaleDocument(TAccountSale& sale, const TSaleDebtor& d, const TSaleStock& k)
{
    // Only queues statements and runs none: the close of the pre-authorisation if there is one,
    // the header, its single line, the balance and the debtor transaction. A failure midway leaves
    // the earlier statements in the queue, so the caller must clear it. On success sale.DocNo
    // holds the new number, which the callers then write into the vouchers and triggers.
    const QString today = sg_GetDate(0);
    QString payDate;
    deb_GetPayDueDate(sale.Account, today, payDate);
    QString number;
    sld_GenerateDocNo(xCO, xBranch, QStringLiteral("POS"), QStringLiteral("POSASL"), number);
    if (number.trimmed().isEmpty() || number.trimmed() == QLatin1String("0")) {
        sg_ShowError(QStringLiteral("999999"), QStringLiteral("Error Generating Document Number"), sale.Screen,
                     QStringLiteral("Create_SaleDocument"));
        return false;
    }
    // The till number is put in front of the drawn number, so till "01" and number "12345" give
    // document "0112345".
    sale.DocNo = sale.TillNo.trimmed() + number.trimmed();
    const QString wh = sfqor_GetParamValue(QStringLiteral("BRANCH"), 1);

    if (sale.PreAuthRecID != 0) {
        // Used only while still open: a row another sale closed meanwhile
        // fails the whole batch.
        TUpdateSQL u(QStringLiteral("DEBPreAuth"));
        // The server adds to the value it has stored, so no total read earlier is written back
        // over a newer one.
        u.Set(QStringLiteral("TotalUsed"), "TotalUsed + " + vt_Amount(sale.Total) + "::double precision");
        u.Set(QStringLiteral("Status"), vt_Text(QStringLiteral("C")));
        u.Where(QStringLiteral("RecID"), vt_Integer(sale.PreAuthRecID));
        u.WhereCondition(QStringLiteral("Status = 'O'"));
        // An UPDATE that matches no row is not an error by itself. The DO block tests FOUND and
        // raises an exception, which is what makes the batch fail. The body holds quoted texts of
        // its own, hence the dollar quoting around it.
        sg_AddSQL("DO " + sql_DollarQuote("BEGIN " + u.Text() +
                                          "; IF NOT FOUND THEN RAISE EXCEPTION 'The Open to Buy pre-authorisation "
                                          "is no longer open'; END IF; END"),
                  QString());
    }

    TDocHeader h(&qData->Corvane);
    h.Prepare();
    h.zCO = xCO;
    // The document belongs to the branch that holds the debtors, and the branch that made the sale
    // is kept in zSourceBranch. A read by branch and a read by source branch can therefore give
    // different sets of documents.
    h.zBranch = xSHDEB;
    h.zTxTp = QStringLiteral("POSVSA");
    h.zTillNo = sale.TillNo;
    h.zDocNo = sale.DocNo;
    h.zAccount = sale.Account;
    h.zTranDate = today;
    h.zTranTime = sg_GetTime();
    h.zName = sale.Name;
    h.zAddress1 = d.BusAddress1;
    h.zAddress2 = d.BusAddress2;
    h.zAddress3 = d.BusAddress3;
    h.zAddress4 = d.BusAddress4;
    h.zContact = d.Contact.left(20);
    h.zTelephone = d.CellPhone;
    h.zFax = d.Fax;
    h.zVATNumber = d.VATNumber;
    h.zSalesRep = d.Salesrep;
    h.zReference = QStringLiteral("VOUCHER SALES");
    h.zVATIndicator = QStringLiteral("I");
    // The exclusive and inclusive totals are equal because the sale carries no VAT: the line below
    // is written with a rate of 0. The cost is set to the same amount, so the document shows no
    // margin.
    h.zTotalExcl = h.zTotalIncl = h.zTotalTaxable = h.zTotalCostExcl = h.zTotalCostIncl = sale.Total;
    h.zAP = xAP;
    h.zWH = wh;
    h.zPaymentDate = payDate;
    h.zDetails = sale.Details;
    h.zCash = h.zCreditCards = h.zPaid = 0;
    // The two callers differ here: a bulk generation passes the full total as the open balance,
    // the authorisation of a batch passes 0.
    h.zBalance = sale.HeaderBalance;
    h.zDTODate = today;
    h.zDTOTime = sg_GetTime();
    h.zDTOUser = xUserCode;
    h.zDTOMacID = xComputerName;
    h.zTermDays = d.TermFromValue;
    h.zStatus = QStringLiteral("O");
    h.zDCurr = sale.Total;
    h.zDrCr = QStringLiteral("D");
    h.zDetailLines = 1;
    h.zFinalTotal = h.zManTotal = sale.Total;
    h.zVersion = xEXEVersion;
    h.zSourceBranch = xBranch;
    h.zInUse = QStringLiteral("N");
    QString result = h.GenerateSQL();
    // GenerateSQL answers "0" when it succeeded and an error text otherwise. The statement is then
    // in zReturnSQL and takes effect only once it is queued and the queue is run.
    if (result != QLatin1String("0")) {
        sg_ShowError(QStringLiteral("999999"), "Error Generating Document Header : \r" + result, sale.Screen,
                     QStringLiteral("Create_SaleDocument"));
        return false;
    }
    sg_AddSQL(h.zReturnSQL, QString());

    TDocDetails l;
    l.Prepare();
    l.zCO = xCO;
    l.zBranch = xSHDEB;
    l.zTxTp = QStringLiteral("POSVSA");
    l.zTillNo = sale.TillNo;
    l.zDocNo = sale.DocNo;
    l.zAccount = sale.Account;
    l.zTranDate = today;
    // However many vouchers are sold, the document has one line for the voucher stock item with
    // the count as its quantity. That is why the header's zDetailLines is fixed at 1.
    l.zLineNo = 1;
    l.zStockCode = k.StockCode;
    l.zLinkCode = k.LinkCode;
    l.zDescription1 = k.Description1;
    l.zDescription2 = k.Description2;
    l.zQuantity = sale.Count;
    l.zPrice = l.zPriceExcl = l.zPriceIncl = sale.Price;
    // The line total is taken from the sale and not worked out as price times quantity, because a
    // batch with mixed values has only a rounded average as its price.
    l.zLineTotalExcl = l.zLineTotalIncl = sale.Total;
    l.zLinkQty = sale.LinkQty;
    l.zVATCode = QStringLiteral("Z");
    l.zVATRate = 0;
    l.zVATIndicator = QStringLiteral("I");
    l.zCostExcl = l.zCostIncl = sale.Cost;
    l.zTotalCostExcl = l.zTotalCostIncl = sale.Total;
    l.zWh = wh;
    l.zSalesRep = sale.LineSalesRep ? d.Salesrep : QString();
    l.zDept = k.DeptCode;
    l.zSubDept = k.SubDept;
    l.zUnits = k.Units;
    l.zStockType = k.StockType;
    l.zAP = xAP;
    l.zPriceCode = sfqor_GetParamValue(QStringLiteral("BRANCH"), 6);
    l.zPromotion = QStringLiteral("N");
    l.zPackSize = k.PackSize;
    l.zSerialTrack = k.SerialTrack;
    l.zOldPrice = sale.Cost;
    l.zSqmBox = k.SqmBox;
    l.zCases = l.zPalettes = 1;
    l.zDispatchQty = l.zQtyInvoice = l.zQtyBalance = sale.Count;
    l.zStatus = QStringLiteral("O");
    l.zFreeLineInd = QStringLiteral("N");
    l.zBarCode = k.BarCode;
    l.zDrCr = QStringLiteral("D");
    l.zFinalTotal = l.zManTotal = sale.Total;
    l.zRebAmnt = l.zRebAvgAmnt = l.zAvgCostExcl = l.zAvgCostIncl = 0;
    l.zVariant = k.Variant;
    l.zSourceBranch = xBranch;
    result = l.GenerateSQL();
    if (result != QLatin1String("0")) {
        sg_ShowError(QStringLiteral("999999"), "Error Generating Document Details : \r" + result, sale.Screen,
                     QStringLiteral("Create_SaleDocument"));
        return false;
    }
    sg_AddSQL(l.zReturnSQL, QString());

    // The balance comes first, and the debtor transaction is queued only when that worked. Each
    // has shown its own error by the time it returns false.
    return Update_DEBBalance(sale) && ss_WriteDebTxan(sale);
}

bool Update_DEBBalance(const TAccountSale& sale)
{
    TDebBalance b;
    b.Prepare();
    b.zCO = xCO;
    b.zBranch = xSHDEB;
    b.zAccount = sale.Account;
    b.zAP = xAP;
    // Only the amount of this sale is handed over, under the account and period; no new balance is
    // worked out here.
    b.zDCurr = sale.Total;
    b.zDTODate = stamp();
    b.zDTOTime = sg_GetTime();
    b.zDTOUser = xUserCode;
    b.zDTOMacID = xComputerName;
    const QString result = b.GenerateSQL();
    if (result != QLatin1String("0")) {
        sg_ShowError(QStringLiteral("100315"), result, sale.Screen, QStringLiteral("Update_DEBBalance"));
        return false;
    }
    sg_AddSQL(b.zReturnSQL, QString());
    return true;
}

bool ss_WriteDebTxan(const TAccountSale& sale)
{
    // This is the account's own entry for the document, a debit with the same type, number and
    // period as the header, so the two can be matched. sale.DocNo must be set by now, which is why
    // it is queued last in Create_SaleDocument.
    TDebTxan x(&qData->Corvane);
    x.Prepare();
    x.zCO = xCO;
    x.zBranch = xSHDEB;
    x.zDebtorType = QStringLiteral("D");
    x.zAccount = sale.Account;
    x.zSourceBranch = xBranch;
    x.zTranDate = sg_GetDate(0);
    x.zAP = xAP;
    x.zDocType = QStringLiteral("I");
    x.zDocNo = sale.DocNo;
    x.zTxTp = QStringLiteral("POSVSA");
    x.zReference = QStringLiteral("BULK VOUCHER");
    x.zDetails = sale.Details;
    x.zAmount = sale.Total;
    x.zDrCr = QStringLiteral("D");
    x.zBalance = 0;
    x.zPaidAmount = sale.Total;
    x.zDCURR = sale.Total;
    x.zDTODate = stamp();
    x.zDTOTime = sg_GetTime();
    x.zDTOUser = xUserCode;
    x.zDTOMacID = xComputerName;
    const QString result = x.GenerateSQL();
    if (result != QLatin1String("0")) {
        sg_ShowError(QStringLiteral("100319"), result, sale.Screen, QStringLiteral("ss_WriteDebTxan [DEBTXAN]"));
        return false;
    }
    sg_AddSQL(x.zReturnSQL, QString());
    return true;
}

bool Write_Trigger(const TAccountSale& sale, const QString& txTp, const QString& docNo, const QString& text1)
{
    // Branches of category "H" and "T" write no trigger. They return true all the same, so callers
    // need not tell a skipped trigger from a queued one. Elsewhere the row joins the queue and is
    // saved or lost along with the sale.
    const QString category = xBranchCategory.trimmed();
    if (category == QLatin1String("H") || category == QLatin1String("T"))
        return true;
    TSvrTrig t(&qData->Corvane);
    t.Prepare();
    t.zAllBranches = QStringLiteral("N");
    t.zCO = xCO;
    t.zBranch = xBranch;
    // Two uses meet here. A bulk generation queues one trigger per voucher, with the voucher
    // number as docNo and the sale's document in text1. A batch authorisation queues a single one,
    // with the document number as docNo and an empty text1.
    t.zTxTp = txTp;
    t.zAccount = sale.Account;
    t.zDocNo = docNo;
    t.zText1 = text1;
    t.zCreateDate = sg_GetDate(0);
    t.zCreateTime = sg_GetTime();
    t.zCreateUser = xUserCode;
    t.zCreateMacID = xComputerName;
    const QString result = t.GenerateSQL();
    if (result != QLatin1String("0")) {
        sg_ShowError(QStringLiteral("100348"), "Error Writing SVRTRIG\r" + result, sale.Screen,
                     QStringLiteral("Write_Trigger"));
        return false;
    }
    sg_AddSQL(t.zReturnSQL, QString());
    return true;
}

// ====================================================================== SMS

QString Get_SMS_Text(const TBatchSmsTemplate& t, double amount, const QString& voucherKey, const QString& expiry,
                     const QString& accName, const QString& addText)
{
    // The template is filled from shared fields, so they are cleared first to keep values of an
    // earlier message out of this one. Nothing else may set them between here and the last
    // syssms_Fill_Template call. The field names are general: smsDocNo carries the voucher key and
    // smsTranDate the expiry date.
    syssms_Clear_SMS_Params();
    smsAmount = amount;
    smsDocNo = voucherKey;
    smsTranDate = expiry;
    smsAccName = accName;
    QString message = syssms_Fill_Template(t.Header);
    if (!t.Trailer.trimmed().isEmpty())
        message += syssms_Fill_Template(t.Trailer);
    // The added text goes on as typed, without being filled as a template, and no blank is put
    // between the parts. Any separation has to be in the texts themselves.
    if (!addText.trimmed().isEmpty())
        message += addText;
    return message;
}

bool Send_SMS(const QString& cellNo, const QString& message, QString& error)
{
    ssms_Clear_Send_Params();
    smsCellNo = cellNo;
    smsSendText = message;
    // The flag is shared by all senders, so it is raised just around this one call and lowered
    // straight after, before the result is looked at.
    smsSecretText = true;   // the message carries the voucher's key
    const bool sent = ssms_SendSMS_HTTP();
    smsSecretText = false;
    error = sent ? QString() : smsSendError;
    return sent;
}

// ====================================================================== bulk generation

TBulkRefusal Validate_Input(TBulkInput& in)
{
    // The checks run in order and the first that fails decides the message and the control to
    // focus. An empty refusal at the end means that the input may be generated. The input is taken
    // by reference because a blank description is filled in on the way.
    const auto refuse = [](const QString& text, const char* focus) {
        return TBulkRefusal{text, QString::fromLatin1(focus)};
    };
    // The template and gateway are checked only once a cell number has been entered; a blank one
    // is refused further down with its own message.
    if (in.SendSMS && !in.CellNo.trimmed().isEmpty()) {
        TBatchSmsTemplate t;
        QString refusal;
        if (!vs_VoucherSmsReady(QStringLiteral("POS930B"), true, t, refusal)) {
            TBulkRefusal r = refuse(refusal, "");
            r.shown = refusal.isEmpty();   // the failed read is on the error screen
            return r;
        }
    }
    // A count below one, a value of nothing and a value above the maximum
    // issue nothing sensible: refused here, before anything is drawn.
    if (in.Count < 1)
        return refuse(QStringLiteral("Enter the Number of Vouchers"), "edCount");
    // sg_IsAmount comes first so that something that is no amount is turned away before it is
    // compared. The last test catches a value above zero that still counts as equal to nothing
    // when amounts are compared.
    if (!sg_IsAmount(in.Value) || in.Value <= 0 || sg_SameAmount(in.Value, 0))
        return refuse(QStringLiteral("Enter the Voucher Value"), "edValue");
    if (vb_ExceedsMaxVoucher(in.Value, vb_MaxVoucherAmount()))
        return refuse(QStringLiteral("Voucher Value Exceeds Maximum Allowed Parameter"), "edValue");
    // Twelve vouchers of 49.99 give 599.88. Generate_Vouchers rounds in the same way, and both
    // must stay alike or the screen would check another total than the one booked.
    const double total = sg_RoundTo(2, in.Count * in.Value);
    TSaleStock stock;
    if (!GetVoucherStockData(QStringLiteral("POS930B"), stock))
        return refuse(QStringLiteral("No Voucher Stock Item Listed. POS-Param[11]"), "edDescription");
    if (in.VoucherType.trimmed().isEmpty())
        return refuse(QStringLiteral("Select the Type of Voucher "), "cmbVoucherType");
    if (in.Account.trimmed().isEmpty())
        return refuse(QStringLiteral("Select the Account"), "edAccount");
    // The second test lets an exact fit through when the two doubles differ only by a rounding
    // remainder. The figure tested is the one the screen read earlier, so Generate_Vouchers reads
    // it afresh before it books.
    if (in.OpenToBuy < total && !sg_SameAmount(in.OpenToBuy, total))
        return refuse(QStringLiteral("NO Available Credit on Account"), "edAccount");
    if (in.Description.trimmed().isEmpty())
        in.Description = in.TypeDescription;
    if (in.SendSMS) {
        if (in.CellNo.trimmed().isEmpty())
            return refuse(QStringLiteral("Enter the Cell Number of the Recipient"), "edCellNo");
        if (!sg_ValidCellNo(in.CellNo.trimmed()))
            return refuse(QStringLiteral("The Cell Number format is INVALID"), "edCellNo");
        if (in.RecipientName.trimmed().isEmpty())
            return refuse(QStringLiteral("Enter the Recipients Name"), "edRecipient");
        // Kept whole with the voucher, as the message names the recipient.
        if (in.RecipientName.trimmed().size() > kRecipientWidth)
            return refuse(QStringLiteral("The Recipients Name is too long : at most %1 characters").arg(kRecipientWidth),
                          "edRecipient");
        // The message has room for one key, and Generate_Vouchers sends only the first number
        // drawn, so an SMS run must be for exactly one voucher.
        if (in.Count != 1)
            return refuse(QStringLiteral("CANNOT Generate Multiple Vouchers to a SMS Recipient"), "edCount");
    }
    return {};
}

TBulkOutcome Generate_Vouchers(const TBulkInput& in)
{
    const QString screen = QStringLiteral("POS930B");
    TBulkOutcome out;
    // Every refusal goes through here, so that no half-built statements stay in the shared queue
    // for the next user of it. The outcome returned may already hold voucher numbers or a document
    // number that were never saved, so the caller must go by Generated and not by whether those
    // are filled.
    const auto fail = [&](const QString& text) {
        out.Status = text;
        out.StatusKind = QStringLiteral("Error");
        sg_ClearSQL();
        return out;
    };
    const double total = sg_RoundTo(2, in.Count * in.Value);

    TAccountSale sale;
    sale.Screen = screen;
    sale.Account = in.Account.trimmed();
    sale.Name = in.Name;
    sale.TillNo = in.TillNo;
    sale.Details = "Bulk Buy " + in.TypeDescription + " : " + QString::number(in.Count) + " x " +
                   vt_AmountText(in.Value);
    // For ten vouchers of 50.00 the sale carries count 10, price 50.00, cost 50.00, total 500.00
    // and a header balance of 500.00. The cost here is that of one voucher, unlike in a batch
    // authorisation, where it is the whole total.
    sale.Count = in.Count;
    sale.Total = total;
    sale.Price = in.Value;
    sale.Cost = in.Value;
    sale.LinkQty = 1;
    sale.HeaderBalance = total;
    sale.LineSalesRep = true;

    TSaleDebtor debtor;
    if (!GetDebtorsData(screen, sale.Account, debtor))
        return fail(QStringLiteral("Debtor Detail NOT Found "));
    TSaleStock stock;
    if (!GetVoucherStockData(screen, stock))
        return fail(QStringLiteral("No Voucher Stock Item Listed. POS-Param[11]"));

    // Every number first, as one block: a failure from here on leaves gaps,
    // nothing else.
    qint64 firstNo = 0;
    if (!vb_DrawVoucherBlock(in.Count, firstNo))
        return fail(QStringLiteral("Error Generating Voucher No"));
    // The block is consecutive: a first number of 1001 and a count of 3 give 1001, 1002 and 1003.
    for (int i = 0; i < in.Count; ++i)
        out.VoucherNos << QString::number(firstNo + i);

    // The account as it stands now, not as it was when the screen read it.
    const TOpenToBuy otb = GetAccountData(screen, sale.Account, debtor.CreditLimit, debtor.PreAuthInd, in.DateCreated);
    if (otb.Amount < total && !sg_SameAmount(otb.Amount, total))
        return fail(QStringLiteral("NO Available Credit on Account"));
    if (vb_ExceedsMaxVoucher(in.Value, vb_MaxVoucherAmount()))
        return fail(QStringLiteral("Voucher Value Exceeds Maximum Allowed Parameter"));
    // A value other than 0 changes two later steps: Create_SaleDocument closes that
    // pre-authorisation, and the final check of the credit under the lock is passed over.
    sale.PreAuthRecID = otb.PreAuthRecID;

    // The queue must be empty at this point, because its whole text is lifted out below as the
    // booking. Anything left in it would be booked along with the sale.
    sg_ClearSQL();
    if (!Create_SaleDocument(sale, debtor, stock))
        return fail(QStringLiteral("Error Creating Sale Document"));
    out.DocNo = sale.DocNo;

    TPOSVouchers v;
    for (const QString& no : std::as_const(out.VoucherNos)) {
        v.Prepare();
        v.zCO = xCO;
        v.zVoucherBranch = xBranch;
        v.zVoucherNo = no;
        v.zVoucherKey = no;
        v.zVoucherType = in.VoucherType.trimmed();
        v.zDateCreated = in.DateCreated;
        v.zVoucherExpDate = in.ExpiryDate;
        v.zAmount = in.Value;
        v.zVoucherTxTp = QStringLiteral("POSVSA");
        v.zDocTxTp = QStringLiteral("POSVSA");
        v.zDocNo = sale.DocNo;
        v.zStatus = QStringLiteral("U");
        v.zTillNo = in.TillNo;
        v.zAccount = sale.Account;
        v.zName = in.Name;
        v.zDescription = in.Description;
        v.zDTODate = sg_GetDate(0);
        v.zDTOTime = sg_GetTime();
        v.zDTOUser = xUserCode;
        v.zDTOMacID = xComputerName;
        v.zReferenceNo = in.ReferenceNo;
        if (in.SendSMS) {
            v.zPhone = in.CellNo.trimmed();
            v.zExternalNo = QStringLiteral("S");   // the mark of an SMS voucher
            v.zRetnCounterNo = in.RecipientName.trimmed();
        }
        const QString result = v.GenerateSQL();
        if (result != QLatin1String("0"))
            return fail("Error Creating Voucher: " + result);
        sg_AddSQL(v.zReturnSQL, QString());
        if (!Write_Trigger(sale, QStringLiteral("POSVCA"), no, sale.DocNo))
            return fail(QStringLiteral("Error Writing SVRTRIG"));
        QString error;
        if (!vch_AddVoucherTriggers(no, error)) {
            sg_ShowError(QStringLiteral("999999"), "Error Creating Offline Till Triggers :\r" + error, screen,
                         QStringLiteral("Generate_Vouchers"));
            return fail(QStringLiteral("Error Creating Offline Till Triggers"));
        }
    }
    // Booked under the account's lock, the open-to-buy read once more there:
    // two generations on one account cannot spend it twice. A
    // pre-authorisation is guarded by its own row in the booking.
    const QString booking = xSQLMemo1.Text();
    sg_ClearSQL();
    sg_AddSQL(accountLockSQL(sale.Account), QStringLiteral("NEW"));
    bool noCredit = false;
    // A pre-authorised sale still needs a read for the call to work with, so it gets a single
    // null, which passes the test below untouched.
    const QString read = sale.PreAuthRecID != 0 ? QStringLiteral("SELECT NULL AS OpenToBuy")
                                                : openToBuySQL(sale.Account);
    // The callback decides between the read and the booking. Returning false gives the run up with
    // nothing booked; adding the booking and returning true lets it go ahead in the same run.
    const bool saved = qData->qor_ExecSQL_ReadExec(1, read, [&](const TRowImage& row, QStringList& statements) {
        const int c = row.IndexOf(QStringLiteral("opentobuy"));
        if (c >= 0 && !row.Nulls.value(c)) {
            // The server writes numbers with a decimal point, so the text is read with the C
            // locale and not with the workstation's, where a comma may be expected.
            const double available = QLocale::c().toDouble(row.Texts.value(c));
            noCredit = available < total && !sg_SameAmount(available, total);
        }
        if (noCredit)
            return false;
        statements << booking;
        return true;
    });
    // Both outcomes arrive as a failed save, and noCredit tells them apart: the callback's own
    // refusal needs a message here, any other failure has had one.
    if (!saved) {
        if (noCredit)
            return fail(QStringLiteral("NO Available Credit on Account"));
        return fail(QStringLiteral("Error Saving Vouchers"));   // reported by the data module
    }
    // Set before the SMS is tried, since the vouchers are saved by now. A failed message shows an
    // error but leaves Generated true and SmsSent false.
    out.Generated = true;

    if (in.SendSMS) {
        TBatchSmsTemplate t;
        if (Get_SMS_Message(screen, t)) {
            // The message carries the voucher number as the key, because zVoucherKey was given the
            // same value above.
            const QString key = out.VoucherNos.first();
            QString error;
            out.SmsSent = Send_SMS(in.CellNo.trimmed(),
                                   Get_SMS_Text(t, in.Value, key, in.ExpiryDate, in.RecipientName), error);
            if (out.SmsSent) {
                out.Status = QStringLiteral("SMS Sent to Recipient");
                out.StatusKind = QStringLiteral("Msg");
            } else {
                sg_ShowError(QStringLiteral("999-99"), error, screen, QStringLiteral("Send_SMS"));
            }
        }
    }
    return out;
}

// ====================================================================== batch authorisation

bool Read_BatchLines(int batchNo, QList<TBatchAuthLine>& lines, QString& print, QString& error)
{
    lines.clear();
    print.clear();
    TQuery q(QStringLiteral("qryBatchAuthLines"), &qData->Corvane);
    // The lines and their print in one statement, so both see the same rows.
    q.SQL << "SELECT L.RecID, L.VoucherNo, L.VoucherKey, L.VoucherValue, L.CellNo, L.VouchName, L.VouchAddr, " +
                 linesPrintExpr("$1", "$2", "$3::integer") + " AS LinesPrint"
          << QStringLiteral(" FROM (SELECT 1) One LEFT JOIN POSVouchBulkDetl L ON L.CO = $1 AND L.Branch = $2"
                            " AND L.BatchNo = $3::integer ORDER BY L.CellNo, L.RecID");
    // The batch number is bound as text, and the statement casts it to an integer in both places
    // where it is used.
    q.Params = {xCO, xBranch, QString::number(batchNo)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
    // The print is repeated on each row, so it is picked up before the RecID is tested. A batch
    // without lines still returns one row, because the select starts from a constant row and joins
    // the lines to it. The result is then true with an empty list and an empty print.
    for (q.First(); !q.Eof(); q.Next()) {
        print = q.FieldByName("LinesPrint").AsString();
        if (q.FieldByName("RecID").AsString().isEmpty())
            continue;   // the one row of a batch without lines
        TBatchAuthLine l;
        l.RecID = q.FieldByName("RecID").AsInteger();
        l.VoucherNo = q.FieldByName("VoucherNo").AsString();
        l.VoucherKey = q.FieldByName("VoucherKey").AsString();
        l.Amount = q.FieldByName("VoucherValue").AsFloat();
        l.CellNo = q.FieldByName("CellNo").AsString();
        l.Name = q.FieldByName("VouchName").AsString();
        l.Address = q.FieldByName("VouchAddr").AsString();
        lines << l;
    }
    return true;
}

int vs_BatchValidDays(const QString& voucherType)
{
    const QString type = voucherType.trimmed();
    // The company parameter gives the default, number 15 for type "T" and 14 for the others, and a
    // filled third field of the type's POSVCT code replaces it. With a parameter of "365" and a
    // code field of "90" the answer is 90; with a blank field it is 365. A field that is filled
    // but is no number gives 0 and does not fall back. xRetStr is shared, so it must be read right
    // after the lookup.
    QString days = sfqor_GetParamValue(QStringLiteral("CO"), type == QLatin1String("T") ? 15 : 14);
    if (sld_GetCodeMaster(QStringLiteral("POSVCT"), type) && !xRetStr[2].trimmed().isEmpty())
        days = xRetStr[2];
    return daysOf(days);
}

bool Queue_Authorisation(TBatchAuthorisation& a, QString& refusal)
{
    // Builds the queue but does not run it, so after true the caller must execute it before
    // anything else uses the queue. The lines and LinesPrint must come from the same
    // Read_BatchLines call. The status change goes first, then the sale, its trigger and the
    // vouchers, and last the comparison of the prints, whose exception undoes all that came before
    // it.
    const QString screen = QStringLiteral("POS965");
    refusal.clear();
    sg_ClearSQL();
    const TVoucherBatchHeader& h = a.Header;

    // Count and total are the lines', whatever the header says.
    a.Count = 0;
    double sum = 0;
    // A line without a voucher number is left out of the count and total, and the voucher loop
    // below skips it by the same test. The two must stay alike, or the sale would not add up to
    // the vouchers issued.
    for (const TBatchAuthLine& l : std::as_const(a.Lines))
        if (!l.VoucherNo.trimmed().isEmpty()) {
            ++a.Count;
            sum += l.Amount;
        }
    a.Total = sg_RoundTo(2, sum);
    // This also protects the average price below, which divides by the count.
    if (a.Count == 0) {
        refusal = QStringLiteral("NO Vouchers in the Batch to Authorise");
        return false;
    }

    TAccountSale sale;
    sale.Screen = screen;
    sale.Account = h.Account.trimmed();
    sale.Name = h.Name;
    sale.TillNo = xDefTillNo;
    sale.Details = "Bulk Buy " + a.TypeDescription + " : " + QString::number(a.Count) + " x " +
                   vt_AmountText(a.Total);
    sale.Count = a.Count;
    sale.Total = a.Total;
    // Lines of 100, 100 and 50 give count 3, total 250 and an average price of 83.33. Three times
    // that is 249.99, so the price is for show and the amounts booked come from the total. Cost
    // carries the full 250 here, and LinkQty the 3.
    sale.Price = sg_RoundTo(2, a.Total / a.Count);
    sale.Cost = a.Total;
    sale.LinkQty = a.Count;
    sale.HeaderBalance = 0;
    sale.LineSalesRep = false;
    // With 0 here Create_SaleDocument leaves pre-authorisations alone, and this path makes no
    // check of the open-to-buy.
    sale.PreAuthRecID = 0;

    TSaleDebtor debtor;
    if (!GetDebtorsData(screen, sale.Account, debtor)) {
        refusal = QStringLiteral("Debtor Detail NOT Found ");
        return false;
    }
    TSaleStock stock;
    if (!GetVoucherStockData(screen, stock)) {
        refusal = QStringLiteral("No Voucher Stock Item Listed. POS-Param[11]");
        return false;
    }

    // First the status change: a second authorisation, here or on another
    // workstation, waits for the first and then fails here.
    TUpdateSQL status(QStringLiteral("POSVouchBulkHdr"));
    // The batch goes from "O" to "C", and only from "O". When a second run has waited for the row,
    // the condition is tested again on the changed row and finds nothing to update.
    status.Set(QStringLiteral("Status"), vt_Text(QStringLiteral("C")));
    status.Where(QStringLiteral("CO"), vt_Text(xCO));
    status.Where(QStringLiteral("Branch"), vt_Text(xBranch));
    status.Where(QStringLiteral("BatchNo"), vt_Integer(h.BatchNo));
    status.WhereCondition(QStringLiteral("Status = 'O'"));
    sg_AddSQL("DO " + sql_DollarQuote("BEGIN " + status.Text() +
                                      "; IF NOT FOUND THEN RAISE EXCEPTION 'Batch is no longer open: it was "
                                      "authorised already'; END IF; END"),
              QStringLiteral("NEW"));

    if (!Create_SaleDocument(sale, debtor, stock)) {
        sg_ClearSQL();
        refusal = QStringLiteral("Error Creating Sale Document");
        return false;
    }
    a.DocNo = sale.DocNo;
    // One server trigger for the whole sale.
    if (!Write_Trigger(sale, QStringLiteral("POSVSA"), sale.DocNo, QString())) {
        sg_ClearSQL();
        refusal = QStringLiteral("Error Writing SVRTRIG");
        return false;
    }

    // The batch header decides whether its vouchers are marked as SMS vouchers; a cell number on
    // the line alone does not.
    const bool sms = h.SMSVouchers.trimmed() == QLatin1String("Y");
    TPOSVouchers v;
    for (const TBatchAuthLine& l : std::as_const(a.Lines)) {
        if (l.VoucherNo.trimmed().isEmpty())
            continue;
        v.Prepare();
        v.zCO = xCO;
        v.zVoucherBranch = xBranch;
        v.zVoucherNo = l.VoucherNo.trimmed();
        // The key comes from the stored line, whereas a bulk generation uses the voucher number
        // for it.
        v.zVoucherKey = l.VoucherKey.trimmed();
        v.zVoucherType = h.VoucherType.trimmed();
        v.zDateCreated = a.DateCreated;
        v.zVoucherExpDate = a.ExpiryDate;
        v.zAmount = l.Amount;
        v.zVoucherTxTp = QStringLiteral("POSVSA");
        // The voucher carries the sale that paid for it.
        v.zDocTxTp = QStringLiteral("POSVSA");
        v.zDocNo = sale.DocNo;
        v.zStatus = QStringLiteral("U");
        v.zTillNo = xDefTillNo;
        v.zAccount = sale.Account;
        v.zName = h.Name;
        if (sms) {
            v.zExternalNo = QStringLiteral("S");
            // A longer name is cut to 25 characters here, while Validate_Input refuses it, since
            // there the user is still at the screen to shorten it.
            v.zRetnCounterNo = l.Name.left(25);
        }
        // The lead-in takes 17 of the 50 characters, which leaves 33 for the name. A line without
        // a name gets the description of the batch.
        v.zDescription = l.Name.trimmed().isEmpty() ? h.Description : ("SMS Voucher to : " + l.Name).left(50);
        v.zReferenceNo = l.CellNo;
        v.zPhone = l.CellNo;
        v.zDTODate = sg_GetDate(0);
        v.zDTOTime = sg_GetTime();
        v.zDTOUser = xUserCode;
        v.zDTOMacID = xComputerName;
        const QString result = v.GenerateSQL();
        if (result != QLatin1String("0")) {
            sg_ClearSQL();
            refusal = "Error Creating Voucher: " + result;
            return false;
        }
        sg_AddSQL(v.zReturnSQL, QString());
    }

    // The lines must be those the count and total were taken from.
    sg_AddSQL("DO " + sql_DollarQuote("BEGIN IF " +
                                      linesPrintExpr(vt_Text(xCO), vt_Text(xBranch), vt_Integer(h.BatchNo) + "::integer") +
                                      " IS DISTINCT FROM " + vt_Text(a.LinesPrint) +
                                      " THEN RAISE EXCEPTION 'The batch lines changed since they were read'; "
                                      "END IF; END"),
              QString());
    return true;
}

bool Authorise_Batch(TBatchAuthorisation& a, QString& refusal)
{
    // The refusal is already set when the queue could not be built. True means that the sale and
    // its vouchers are saved; sending the messages is a separate call, so a failed SMS cannot undo
    // an authorisation.
    if (!Queue_Authorisation(a, refusal))
        return false;
    if (!qData->qor_ExecSQL(1)) {
        refusal = QStringLiteral("Batch NOT Authorised");   // the data module reported why
        return false;
    }
    return true;
}

bool Send_Batch_SMS(const TBatchAuthorisation& a, const TBatchSmsTemplate& t, const TBatchSendProgress& progress,
                    QString& error)
{
    // The lines are worked through in list order, and progress gets the index in that list, so
    // skipped lines still count. The first failed send ends the run with false and its error,
    // while the lines before it stay sent and stamped. The stamps are not read here, so a caller
    // that resumes must pass only the lines still to be sent.
    error.clear();
    for (int i = 0; i < a.Lines.size(); ++i) {
        const TBatchAuthLine& l = a.Lines.at(i);
        if (l.CellNo.trimmed().isEmpty())
            continue;
        // The template names the recipient, so a line without a name is addressed as "Customer".
        const QString name = l.Name.trimmed().isEmpty() ? QStringLiteral("Customer") : l.Name;
        const QString message = Get_SMS_Text(t, l.Amount, l.VoucherKey, a.ExpiryDate, name, a.Header.SMSAddText);
        if (progress)
            progress(i, QStringLiteral("Sending..."));
        if (!Send_SMS(l.CellNo, message, error))
            return false;   // the run stops at this line
        // This line's stamp at once, whatever the next send does.
        TSideBatch side;
        TUpdateSQL u(QStringLiteral("POSVouchBulkDetl"));
        u.Set(QStringLiteral("SMSDelivered"), vt_Text(sg_UserStamp(), 60));
        u.Where(QStringLiteral("RecID"), vt_Integer(l.RecID));
        sg_AddSQL(u.Text(), QStringLiteral("NEW"));
        qData->qor_ExecSQL(1);
        if (progress)
            progress(i, QStringLiteral("Sent"));
    }
    return true;
}
