#pragma once
// The voucher details' rules: the load of one voucher with its paid
// document's totals, the checks of a save, the writes of the four modes
// (a new voucher with its server trigger; an update of the fields the user
// edits; a delete of a voucher never redeemed; nothing in view mode), the
// VAT of an amount, and the re-send of the voucher SMS to the stored
// number. No widget header; TfrmPOS930A asks these and shows the answers.
#include <QString>

// One voucher as loaded (the columns the screen shows or keeps).
struct TVoucherDetail {
    bool Found = false;
    int RecID = 0;
    QString VoucherBranch, VoucherNo, VoucherType, DateCreated, VoucherExpDate, VoucherTxTp, Status, DocTxTp, DocNo,
        TillNo, Account, Name, Address1, Address2, Address3, Address4, Phone, IDNo, Description, PaidDate,
        PaidTillNo, PaidTxTp, PaidDocNo, Cashed, BaseBranch, BaseVoucherNo, TargetBranch, TargetVoucherNo, DTODate,
        DTOTime, DTOUser, DTOMacID, VoucherKey, ExternalNo, RetnCounterNo, ReferenceNo, EMail, PickupTill;
    double Amount = 0, VAT = 0, BaseVoucherAmnt = 0, TargetVoucherAmnt = 0;
    // the paid document (DOCHeader of the voucher's branch)
    QString PaidSourceBranch;
    double PaidTotalIncl = 0, PaidTotalVAT = 0;
};

// Reads the voucher of a RecID. False with the server's text when the read
// failed; a missing row answers true with Found false.
bool vchd_Load(int recID, TVoucherDetail& out, QString& error);

// What the user typed (the fields a save reads).
struct TVoucherInput {
    QString VoucherType, Description, DateCreated, VoucherExpDate, ReferenceNo, VoucherTxTp;
    QString AmountText, VATText;   // the boxes' texts
    QString Account, Name, Address1, Address2, Address3, Address4, IDNo, Phone, EMail;
    bool Cashed = false;
    bool SmsTicked = false;
    QString CellNo, RecipientName;
};

// The first failed check of a save (mode 3 checks nothing).
struct TVoucherRefusal {
    QString text, kind;        // "" when the save may go on
    QString focus;             // the field's name
    bool customerPage = false; // the field is on page "Customer Details"
};
TVoucherRefusal vchd_Validate(int mode, const TVoucherInput& in, const QString& loadedStatus);

// The VAT part of an amount including VAT at the rate of tax code "S" on the
// business date, rounded to cents.
double vchd_VATOf(double amount);

// Update (mode 2): the edited fields (type, description, expiry, amount and
// VAT as numbers, account, name, address, ID, telephone, e-mail), the audit
// stamp, and the voucher's offline-till triggers, in one batch. The status,
// paid, base, target, till, cashed and creation values keep what is stored.
// The update is guarded by the status as loaded: StatusChanged when another
// workstation changed it since (nothing is written; vchd_UpdateRefusal() is
// the text shown). Failed when the batch failed (reported) or the triggers
// could not be built (reason in error).
enum class TVoucherUpdate { Updated, StatusChanged, Failed };
TVoucherUpdate vchd_Update(const TVoucherDetail& stored, const TVoucherInput& in, QString& error);
QString vchd_UpdateRefusal();

enum class TVoucherDelete { Deleted, Redeemed, Failed };
// Delete (mode 3) of a voucher never redeemed: status "U" or "H", no paid
// document, not collected by a pickup. The delete, its SYSAUDIT row and the
// voucher's offline-till triggers commit together. Redeemed when the voucher
// (as stored at the time of the delete) may not go; nothing is written.
TVoucherDelete vchd_Delete(const TVoucherDetail& stored, QString& error);
// The refusal shown for a voucher that may not be deleted.
QString vchd_DeleteRefusal();

enum class TVoucherAdd { Added, NoNumber, Refused, Failed };
// A new voucher (mode 1) of the log-in branch: a number from "POSVNO", the
// voucher row and a "POSVCS" server trigger carrying that number, in one
// batch. Refused with the record class's text in error (nothing written).
TVoucherAdd vchd_AddNew(const TVoucherInput& in, QString& voucherNo, QString& error);

// The voucher SMS to the voucher's stored telephone, filled from the stored
// row's values through the "POSVNO" / "C" template of the log-in branch.
// The caller checks POS right 19 first (a re-send copies the key).
struct TVoucherSmsOutcome {
    bool sent = false;
    QString status, kind;   // the status panel's text and kind
    QString error;          // the sender's error text (shown as "999-99")
};
TVoucherSmsOutcome vchd_SendSMS(int recID);
