#pragma once
// "Empties Till : Voucher Verification": the vouchers a returns till
// generated today, checked one by one and verified together.
#include "SysEmptiesTill.h"
#include "SysFormParts.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TStatusBar;

class TfrmCOF016 : public TEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCOF016(QWidget* parent = nullptr);

    QString xTillNo;
    QLineEdit *edTillNo, *edVoucherNo, *edTotal;
    QTableWidget* grdVouch;
    QToolButton *dxSave, *dxDelete, *dxExit;
    TStatusBar* StatusBar;

    void FormShow();
    const QList<TEmptiesVoucher>& List() const { return m_list; }
    // Enter in "Enter/Scan Voucher No.".
    void EnterVoucher(const QString& entry);
    // "Delete Line": the first line clears the list.
    void DeleteLine(int line);
    void dxSaveClick();    // F10
    void dxExitClick();    // Esc
    void btnCancelClick() override { dxExitClick(); }

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showList();
    QList<TEmptiesVoucher> m_list;
};
