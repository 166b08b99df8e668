/*
 * Reads one voucher, checks what was typed for a save, and turns that input or the loaded record
 * into database writes. A load yields the TVoucherDetail that update and delete work from, since
 * both address the row by its stored RecID. Each write gathers its statements in the shared SQL
 * batch, so the voucher row and its triggers go out together, and answers with an enum that tells
 * a refusal from a failure. Update and delete put their conditions into the SQL itself, because
 * the row may change after it was loaded. The SMS path reads the voucher afresh and hands its
 * values over through the sms globals.
 */
#include "SysVoucherDetails.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysAudit.h"
#include "SysComms.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSendSMS.h"
#include "SysSession.h"
#include "SysVouchBatch.h"
#include "SysVouchers.h"
#include "vtPOSVouchers.h"
#include "vtSvrTrig.h"

#include <QDate>

using namespace qor;

namespace {

// Goes into the audit row as form code, into the error report of the SMS path and into the SMS
// template lookup, so a change here reaches all three.
const QString kPrg = QStringLiteral("POS930A");

// Copies the query's current row, so the caller must make sure there is one; vchd_Load tests
// IsEmpty first. Found becomes true only here, which keeps a missing row distinct from a voucher
// with blank fields.
TVoucherDetail detailOf(const TQuery& q)
{
    TVoucherDetail d;
    d.Found = true;
    const auto s = [&](const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); };
    const auto f = [&](const char* name) { return q.FieldByName(QLatin1String(name)).AsFloat(); };
    d.RecID = q.FieldByName("RecID").AsInteger();
    d.VoucherBranch = s("VoucherBranch");
    d.VoucherNo = s("VoucherNo");
    d.VoucherType = s("VoucherType");
    d.DateCreated = s("DateCreated");
    d.VoucherExpDate = s("VoucherExpDate");
    d.VoucherTxTp = s("VoucherTxTp");
    d.Status = s("Status");
    d.DocTxTp = s("DocTxTp");
    d.DocNo = s("DocNo");
    d.TillNo = s("TillNo");
    d.Account = s("Account");
    d.Name = s("Name");
    d.Address1 = s("Address1");
    d.Address2 = s("Address2");
    d.Address3 = s("Address3");
    d.Address4 = s("Address4");
    d.Phone = s("Phone");
    d.IDNo = s("IDNo");
    d.Description = s("Description");
    d.PaidDate = s("PaidDate");
    d.PaidTillNo = s("PaidTillNo");
    d.PaidTxTp = s("PaidTxTp");
    d.PaidDocNo = s("PaidDocNo");
    d.Cashed = s("Cashed");
    d.BaseBranch = s("BaseBranch");
    d.BaseVoucherNo = s("BaseVoucherNo");
    d.TargetBranch = s("TargetBranch");
    d.TargetVoucherNo = s("TargetVoucherNo");
    d.DTODate = s("DTODate");
    d.DTOTime = s("DTOTime");
    d.DTOUser = s("DTOUser");
    d.DTOMacID = s("DTOMacID");
    d.VoucherKey = s("VoucherKey");
    d.ExternalNo = s("ExternalNo");
    d.RetnCounterNo = s("RetnCounterNo");
    d.ReferenceNo = s("ReferenceNo");
    d.EMail = s("EMail");
    d.PickupTill = s("PickupTill");
    d.Amount = f("Amount");
    d.VAT = f("VAT");
    d.BaseVoucherAmnt = f("BaseVoucherAmnt");
    d.TargetVoucherAmnt = f("TargetVoucherAmnt");
    // PaidSourceBranch, PaidTotalIncl and PaidTotalVAT are aliases given in vchd_Load's SELECT,
    // not voucher columns; rename them in both places or not at all.
    d.PaidSourceBranch = s("PaidSourceBranch");
    d.PaidTotalIncl = f("PaidTotalIncl");
    d.PaidTotalVAT = f("PaidTotalVAT");
    return d;
}

// A box's text as an amount: 0 when it is no number.
double amountOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && sg_IsAmount(v) ? v : 0;
}

// Counts the expiry from the creation date, or from sg_GetDate(0) when that text is not a valid
// yyyy/MM/dd date.
QString expiryOf(const QString& dateCreated)
{
    QDate d = QDate::fromString(dateCreated.trimmed(), QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        d = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
    // The parameter holds a number of days: 30 turns 2024/01/31 into 2024/03/01. A blank or
    // non-numeric parameter converts to 0, and the voucher then expires on the day it starts.
    return d.addDays(sfqor_GetParamValue(QStringLiteral("CO"), 4).trimmed().toInt()).toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

bool vchd_Load(int recID, TVoucherDetail& out, QString& error)
{
    // Reset first, so that a failed read or a missing row cannot leave the values of an earlier
    // voucher in the caller's record.
    out = TVoucherDetail{};
    TQuery q(QStringLiteral("qryVoucher"), &qData->Corvane);
    // The LEFT JOIN keeps a voucher that has no paid document; an inner join would make every
    // unredeemed voucher look missing.
    q.SQL << QStringLiteral("SELECT T0.*, T1.SourceBranch AS PaidSourceBranch, T1.TotalIncl AS PaidTotalIncl,")
          << QStringLiteral("       T1.TotalVAT AS PaidTotalVAT")
          << QStringLiteral("  FROM POSVouchers T0")
          << QStringLiteral("  LEFT JOIN DOCHeader T1 ON T1.CO = T0.CO AND T1.SourceBranch = T0.VoucherBranch")
          << QStringLiteral("   AND T1.TxTp = T0.PaidTxTp AND T1.DocNo = T0.PaidDocNo")
          << QStringLiteral(" WHERE T0.RecID = $1");
    q.Params = {QString::number(recID)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
    if (!q.IsEmpty())
        out = detailOf(q);
    return true;
}

TVoucherRefusal vchd_Validate(int mode, const TVoucherInput& in, const QString& loadedStatus)
{
    TVoucherRefusal r;
    // A delete works from the stored record alone, so the typed fields have no bearing on it.
    if (mode == 3)
        return r;
    // Fills r and returns it at once, so the order of the checks below decides which message the
    // user sees when several fields are wrong.
    const auto refuse = [&](const char* text, const char* kind, const char* focus, bool customer) {
        r.text = QString::fromLatin1(text);
        r.kind = QString::fromLatin1(kind);
        r.focus = QString::fromLatin1(focus);
        r.customerPage = customer;
        return r;
    };
    if (in.VoucherType.trimmed().isEmpty())
        return refuse("Voucher Type Cannot be Empty", "Warn", "cmbVoucherType", false);
    // Unreadable text also ends here, because amountOf turns it into 0; negative amounts are
    // refused with the same message.
    if (amountOf(in.AmountText) <= 0)
        return refuse("Voucher Amount Cannot be Zero", "Warn", "edAmount", false);
    if (in.Account.trimmed().isEmpty())
        return refuse("Voucher Account Cannot be Empty", "Warn", "edAccount", true);
    if (in.Name.trimmed().isEmpty())
        return refuse("Voucher Account Name Cannot be Empty", "Warn", "edName", true);
    if (in.Description.trimmed().isEmpty())
        return refuse("Voucher Description Cannot be Empty", "Warn", "edDescription", false);
    // The SMS fields matter only for a voucher loaded with status "U" and a ticked SMS box. With
    // any other status they may stay blank even when the box is ticked.
    if (loadedStatus.trimmed() == QLatin1String("U") && in.SmsTicked) {
        if (in.CellNo.trimmed().isEmpty())
            return refuse("Enter the Cell Number for the SMS Message", "Error", "edCellNo", false);
        if (in.RecipientName.trimmed().isEmpty())
            return refuse("Enter the Recipients Name for the SMS Message", "Error", "edRecipient", false);
    }
    return r;
}

// Takes the tax out of an inclusive amount: at a rate of 15, 115.00 gives 15 / 115 * 115 = 15.00.
// It only calculates; vchd_Update and vchd_AddNew store the VAT text they are given.
double vchd_VATOf(double amount)
{
    const double r = sfqor_GetVATRate(QStringLiteral("S"), sg_GetDate(0));
    return sg_RoundTo(2, r / (r + 100) * amount);
}

QString vchd_UpdateRefusal() { return QStringLiteral("Cannot Update Voucher Status"); }

TVoucherUpdate vchd_Update(const TVoucherDetail& stored, const TVoucherInput& in, QString& error)
{
    error.clear();
    // VAT has no check in vchd_Validate, so a blank or unreadable VAT box is stored as 0.
    const double amount = amountOf(in.AmountText), vat = amountOf(in.VATText);
    TUpdateSQL u(QStringLiteral("POSVouchers"));
    u.Set(QStringLiteral("VoucherType"), vt_Text(in.VoucherType.trimmed(), 5));
    u.Set(QStringLiteral("Description"), vt_Text(in.Description, 50));
    u.Set(QStringLiteral("VoucherExpDate"), vt_Text(in.VoucherExpDate.trimmed(), 10));
    u.Set(QStringLiteral("Amount"), vt_Amount(sg_RoundTo(2, amount)));
    u.Set(QStringLiteral("VAT"), vt_Amount(sg_RoundTo(2, vat)));
    u.Set(QStringLiteral("Account"), vt_Text(in.Account.trimmed(), 10));
    u.Set(QStringLiteral("Name"), vt_Text(in.Name, 50));
    u.Set(QStringLiteral("Address1"), vt_Text(in.Address1, 40));
    u.Set(QStringLiteral("Address2"), vt_Text(in.Address2, 40));
    u.Set(QStringLiteral("Address3"), vt_Text(in.Address3, 40));
    u.Set(QStringLiteral("Address4"), vt_Text(in.Address4, 40));
    u.Set(QStringLiteral("IDNo"), vt_Text(in.IDNo, 20));
    u.Set(QStringLiteral("Phone"), vt_Text(in.Phone, 20));
    u.Set(QStringLiteral("EMail"), vt_Text(in.EMail, 100));
    u.Set(QStringLiteral("DTODate"), vt_Text(sg_GetDate(0)));
    u.Set(QStringLiteral("DTOTime"), vt_Text(sg_GetTime()));
    u.Set(QStringLiteral("DTOUser"), vt_Text(xUserCode, 10));
    u.Set(QStringLiteral("DTOMacID"), vt_Text(xComputerName, 20));
    u.Where(QStringLiteral("RecID"), vt_Integer(stored.RecID));
    // A voucher loaded as "U" is updated only while its row still satisfies the guard for "U";
    // otherwise the write comes back as Lost.
    u.WhereCondition(vch_StatusGuard({stored.Status}));
    // The batch is shared, so leftovers from earlier work must go before the triggers are added,
    // or they would run with this update. It is cleared again if the triggers cannot be built.
    sg_ClearSQL();
    if (!vch_AddVoucherTriggers(stored.VoucherNo.trimmed(), error)) {
        sg_ClearSQL();
        return TVoucherUpdate::Failed;
    }
    switch (vch_WriteIfUnchanged(u.Text())) {
    case TGuardedWrite::Written:
        return TVoucherUpdate::Updated;
    case TGuardedWrite::Lost:
        return TVoucherUpdate::StatusChanged;
    default:
        return TVoucherUpdate::Failed;
    }
}

QString vchd_DeleteRefusal() { return QStringLiteral("Voucher has been Redeemed : Cannot Delete"); }

TVoucherDelete vchd_Delete(const TVoucherDetail& stored, QString& error)
{
    error.clear();
    sa_InitAudit();
    // The audit row belongs to the voucher's own branch; the log-in branch stands in only when the
    // voucher has none.
    audBranch = stored.VoucherBranch.trimmed().isEmpty() ? xBranch : stored.VoucherBranch.trimmed();
    audFormCode = kPrg;
    audAccount = stored.VoucherNo.trimmed();
    audFieldName = QStringLiteral("VOUCHER");
    audFieldDesc = QStringLiteral("Voucher Deleted");
    audDescription1 = stored.Description.left(50);
    // Status and type share one field, so a "U" voucher of type "G" is recorded as "U G".
    audOldText = stored.Status.trimmed() + " " + stored.VoucherType.trimmed();
    audOldValue = stored.Amount;
    // Builds the audit statement from the aud globals set above, so all of them must be filled
    // before this call. Nothing has been added to the batch yet if it fails.
    if (!sa_GenerateAuditSQL()) {
        error = audErrorMsg;
        return TVoucherDelete::Failed;
    }
    sg_AddSQL(audReturnSQL, QStringLiteral("NEW"));
    if (!vch_AddVoucherTriggers(stored.VoucherNo.trimmed(), error)) {
        sg_ClearSQL();
        return TVoucherDelete::Failed;
    }
    // The conditions test the row as it is now, not the loaded copy. COALESCE with trim makes NULL
    // and blanks equal to '', so a voucher whose PaidDocNo was never filled still qualifies. If
    // any condition fails, no row is deleted and the answer is Redeemed.
    switch (vch_WriteIfUnchanged("DELETE FROM POSVouchers WHERE RecID = " + vt_Integer(stored.RecID) + " AND " +
                                 vch_StatusGuard({QStringLiteral("U"), QStringLiteral("H")}) +
                                 " AND COALESCE(trim(PaidDocNo), '') = '' AND COALESCE(trim(PickupTill), '') = ''")) {
    case TGuardedWrite::Written:
        return TVoucherDelete::Deleted;
    case TGuardedWrite::Lost:
        return TVoucherDelete::Redeemed;
    default:
        return TVoucherDelete::Failed;
    }
}

TVoucherAdd vchd_AddNew(const TVoucherInput& in, QString& voucherNo, QString& error)
{
    error.clear();
    sld_GenerateDocNo(xCO, xBranch, QStringLiteral("POS"), QStringLiteral("POSVNO"), voucherNo);
    voucherNo = voucherNo.trimmed();
    // Both an empty number and "0" mean that no number was obtained; stopping here keeps a voucher
    // from being stored under either.
    if (voucherNo.isEmpty() || voucherNo == QLatin1String("0"))
        return TVoucherAdd::NoNumber;

    TPOSVouchers v;
    v.Prepare();
    v.zCO = xCO;
    v.zVoucherBranch = xBranch;
    v.zVoucherNo = voucherNo;
    v.zVoucherType = in.VoucherType.trimmed();
    v.zDateCreated = in.DateCreated.trimmed();
    // A new voucher's expiry is worked out from its creation date; the expiry in the input is read
    // only by vchd_Update.
    v.zVoucherExpDate = expiryOf(in.DateCreated);
    v.zAmount = sg_RoundTo(2, amountOf(in.AmountText));
    v.zVAT = sg_RoundTo(2, amountOf(in.VATText));
    // A voucher issued here without an issuing document is one of "POSVNO".
    v.zVoucherTxTp = in.VoucherTxTp.trimmed().isEmpty() ? QStringLiteral("POSVNO") : in.VoucherTxTp.trimmed();
    v.zStatus = QStringLiteral("U");
    v.zAccount = in.Account.trimmed();
    v.zName = in.Name;
    v.zAddress1 = in.Address1;
    v.zAddress2 = in.Address2;
    v.zAddress3 = in.Address3;
    v.zAddress4 = in.Address4;
    v.zPhone = in.Phone;
    v.zIDNo = in.IDNo;
    v.zEMail = in.EMail;
    v.zDescription = in.Description;
    v.zCashed = in.Cashed ? QStringLiteral("Y") : QStringLiteral("N");
    v.zDTODate = sg_GetDate(0);
    v.zDTOTime = sg_GetTime();
    v.zDTOUser = xUserCode;
    v.zDTOMacID = xComputerName;
    v.zReferenceNo = in.ReferenceNo;
    // GenerateSQL answers "0" on success and an error text otherwise; the statement itself is left
    // in zReturnSQL.
    const QString result = v.GenerateSQL();
    if (result != QLatin1String("0")) {
        error = "Error Creating Voucher Data\r" + result;
        return TVoucherAdd::Refused;
    }

    TSvrTrig t(&qData->Corvane);
    t.Prepare();
    t.zCO = xCO;
    t.zBranch = xBranch;
    t.zTxTp = QStringLiteral("POSVCS");
    t.zDocNo = voucherNo;   // the tills print the voucher of this number
    t.zCreateUser = xUserCode;
    t.zCreateMacID = xComputerName;
    const QString trig = t.GenerateSQL();
    if (trig != QLatin1String("0")) {
        error = "Error Generating oSvrTrig : " + trig;
        return TVoucherAdd::Refused;
    }
    // Both statements are generated before either is added, so a refusal of the voucher or of its
    // trigger leaves the batch untouched. "NEW" goes with the first statement only; the trigger
    // then joins the same batch.
    sg_AddSQL(v.zReturnSQL, QStringLiteral("NEW"));
    sg_AddSQL(t.zReturnSQL, QString());
    return qData->qor_ExecSQL(1) ? TVoucherAdd::Added : TVoucherAdd::Failed;
}

// Loads the voucher, finds the template, fills it and sends it. The default outcome, with sent
// false and blank texts, is returned when the voucher or the template cannot be read.
TVoucherSmsOutcome vchd_SendSMS(int recID)
{
    TVoucherSmsOutcome out;
    TVoucherDetail v;
    QString error;
    if (!vchd_Load(recID, v, error)) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSVOUCHERS\r" + error, kPrg,
                     QStringLiteral("Send_SMS"));
        return out;
    }
    TBatchSmsTemplate t;
    // Only a failed read stops here; a template that simply does not exist goes on to the check
    // below and gets a status text.
    if (!Get_SMS_Message(kPrg, t) && t.ReadFailed)
        return out;
    // A voucher that no longer exists gives the same message as a missing template.
    if (!t.Found || !v.Found) {
        out.status = QStringLiteral("Message NOT SET UP for Voucher SMS");
        out.kind = QStringLiteral("Error");
        return out;
    }
    const QString header = t.Header;
    const QString trailer = t.Trailer;

    // Only what is stored: the number the voucher was sent to, never unsaved typing.
    syssms_Clear_SMS_Params();
    // The template's fields are reused for voucher values: the document number carries the voucher
    // key, the transaction date the expiry, and the account name RetnCounterNo. A template has to
    // be worded with that in mind.
    smsAmount = v.Amount;
    smsDocNo = v.VoucherKey;
    smsTranDate = v.VoucherExpDate;
    smsAccName = v.RetnCounterNo;
    QString message = syssms_Fill_Template(header);
    // The trailer is joined on without a separator, so any space or line break between the two
    // parts must come from the template.
    if (!trailer.trimmed().isEmpty())
        message += syssms_Fill_Template(trailer);

    ssms_Clear_Send_Params();
    smsCellNo = v.Phone.trimmed();
    smsSendText = message;
    // This flag is global and is set only around the send. Both the failure and the success path
    // set it back to false, and any new exit from here on must do so too.
    smsSecretText = true;
    if (!ssms_SendSMS_HTTP()) {
        out.error = smsSendError;
        smsSecretText = false;
        return out;
    }
    smsSecretText = false;
    out.sent = true;
    out.status = QStringLiteral("SMS Sent to Recipient");
    out.kind = QStringLiteral("Msg");
    return out;
}
