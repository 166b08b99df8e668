#pragma once
// "Debtor Cheque Details": adds (xFunction 1), changes (2) or deletes (3)
// one cheque of the register. A save that fails keeps the screen open with
// what was typed.
#include "SysCheques.h"
#include "SysFormParts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TStatusBar;

class TfrmPOS030A : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmPOS030A(QWidget* parent = nullptr);
    ~TfrmPOS030A() override;

    int xFunction = 1;
    int xRecID = 0;
    QString xAccount, xAccName;

    QLineEdit *edtAccount, *edtName, *edtTranDate, *edtCheqNo, *edtCheqAccNo, *edtCheqName, *edtCheqBank,
        *edtCheqDate, *edtAmount, *edtIDNo, *edtPhone, *edtDepositDate, *edtReschedule, *edtComment, *edtSupervisor,
        *edtDocNo;
    QLineEdit *edtDTODate, *edtDTOTime, *edtDTOUser, *edtDTOMacID;
    QComboBox *cbxStatus, *cbxTillNo, *cbxDocTxTp;
    QCheckBox* chkPostDated;
    QToolButton *btnAccSearch, *btnSave, *btnExit;
    QWidget* pnlEntry;
    QGroupBox* grpDocument;
    TStatusBar* StatusBar;

    void FormShow();
    void ExtractData();
    // Looks up the typed account ("?" opens the debtor search).
    void AccountExit();
    void AccountSearch();
    TChequeInput ReadInput() const;
    // Validates (not for a delete) and stores; closes on success.
    void dxSaveClick();
    // The three stores, each one statement in a batch of its own; false
    // when the batch failed (reported by the data module).
    bool InsertCheque(const TChequeInput& in);
    bool UpdateCheque(const TChequeInput& in);
    bool DeleteCheque();
    void btnCancelClick() override;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* fieldOf(const QString& name) const;
    bool m_shown = false;
};
