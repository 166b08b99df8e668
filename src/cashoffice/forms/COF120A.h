#pragma once
// "Management Payout/Refunds Details": corrects one cash-office payout:
// payout code, payee, details, reference, manager, amount with its VAT and
// the currency split. A payout of a closed cash-office day is shown read
// only. Modal.
#include "SysCofPayouts.h"
#include "SysCurrencySplit.h"
#include "SysFormParts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TAmountBox;
class TStatusBar;

class TfrmCOF120A : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF120A(QWidget* parent = nullptr);

    int xRecID = 0;
    QString xBranch, xCOFTillNo, xDocNo, xTxTp;

    QComboBox* cmbPayoutCode;
    QLineEdit *edPayDate, *edPayTime, *edPayee, *edDetails, *edReference, *edSupervisor, *edAccount, *edVATRate;
    QLineEdit *edDTODate, *edDTOTime, *edDTOUser, *edDTOMacID;
    QLabel* lblAccount;
    TAmountBox *edAmount, *edVATAmount;
    QToolButton *dxSave, *dxExit, *dxCurrency;
    TStatusBar* StatusBar;
    TCurrencyCapture Capture{TSplitTable::CashOffice};

    const QString& PayOutCode() const { return sPayOutCode; }
    const QString& VATFlag() const { return sPayoutVATInd; }
    double VATRate() const { return sVATRate; }
    bool ReadOnly() const { return m_readOnly; }

    void FormShow();
    void ExtractData();
    void cmbPayoutCodeChange();
    // Enter in the amount: the VAT of the amount.
    void edAmountEnter();
    void dxSaveClick();
    void dxCurrencyClick();
    void btnCancelClick() override { reject(); }

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refuse(const QString& text, QWidget* focus);
    QString sPayOutCode, sPayoutVATInd = QStringLiteral("N");
    double sVATRate = 0;
    TCofPayout m_row;
    bool m_readOnly = false;
};
