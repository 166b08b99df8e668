#pragma once
// "Debtors : View Document": one stored debtor document in full (header,
// totals, costs, tenders, foreign-currency tenders, and its lines or, for a
// debtor payment, its allocations). A user with the right corrects the
// static details; the change and its amendment audit are stored together.
// Opened by the document list, which puts the account, name, document
// number and transaction type in the look-up slots 1 to 4; a new screen for
// each document.
#include "DataQuery.h"
#include "QueryModel.h"
#include "SysDebDocView.h"
#include "SysScreen.h"

#include <QHash>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmDEB108 : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmDEB108(QWidget* parent = nullptr);
    ~TfrmDEB108() override;

    enum Page { pgHeader = 0, pgLines, pgAllocations, pgTenders, pgCurrency };

    QTabWidget* pcMain;
    TSysGrid* grdLines;
    TSysGrid* grdAllocs;
    TStatusBar* StatusBar;
    QLineEdit *edtAccount, *edtName, *edtTxTp, *edtDocNo, *edtMainAccount, *edtMainName;
    QLabel* lblMainAccount;
    QGroupBox* grpCosts;
    QPlainTextEdit* edtNotes;
    QComboBox* cbxSalesRep;
    QLineEdit *edtTranDate, *edtDeliveryDate;
    QLabel* lblRecID;
    QToolButton *btnSave, *btnExit, *btnUpdate, *btnAudit;
    QWidget* grpUtilities;
    QLabel* lblCCYRate[5];
    QLabel* lblCCYAmount[5];
    QLineEdit* edtCCYAmount[5];
    QLineEdit* edtCCYChange[5];

    // A shown field by its column name (DOCHeader's, plus the computed
    // "GPPerc", "NetGPPerc", "NetProfit", "VATIndText", "SourceBranchText").
    QLineEdit* Field(const QString& column) const { return m_fields.value(column.toUpper()); }

    void FormShow();
    void ExtractData();
    void Build_DetailGrid();
    void Build_Allocations();
    void Extract_CCYValues();
    void UpdateDetailsClick();   // F5
    void SaveClick();            // F10
    void AuditTrailClick();      // Ctrl+X
    bool Editing() const { return m_editing; }
    void CommandKey(int character) override;

    const TDebDocKey& Key() const { return m_key; }
    QString TxTp() const { return sTxTp; }

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* addField(const QString& column, int width = 0);
    void setEditable(bool on);
    TDebDocStatic readStatic() const;

    QString sTxTp;
    int sHdrRecID = 0;
    QString sSalesrep, sSourceBranch, sVATIndicator;
    QString sAuditSQL;
    TDebDocKey m_key;
    bool m_editing = false;
    bool m_shown = false;
    QHash<QString, QLineEdit*> m_fields;
    TQuery qryLines;
    TQuery qryAllocs;
    TQueryModel m_lines;
    TQueryModel m_allocs;
};
