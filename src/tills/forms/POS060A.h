#pragma once
// "Park Sales Maintenance" detail: one park sale, read only, with its item
// lines ("Detail Lines", Ctrl+1) and its header ("Header Info", Ctrl+2).
// Opened by the park sales list with the account, name, document number
// and transaction type in the look-up result slots 1 to 4. Cost and profit
// figures show "**.**" to users without the right to see them.
#include "SysScreen.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class TStatusBar;
class TSysGrid;

class TfrmPOS060A : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS060A(QWidget* parent = nullptr);

    QLineEdit* edAccount;
    QLineEdit* edName;
    QLineEdit* edTxDesc;
    QLineEdit* edDocNo;
    QTabWidget* pages;
    TSysGrid* grdLines;
    QComboBox* cmbSalesrep;
    QCheckBox* chkDispatch;
    QGroupBox* grpProfit;
    TStatusBar* StatusBar;
    // The header boxes by the caption's field: "TillNo", "TotalExcl",
    // "GP", "NetGP", "NetProfit", "SourceBranch", ...
    QLineEdit* Box(const QString& field) const { return m_boxes.value(field); }

    QString sTxTp, sDispatch, sSalesrep, sSourceBranch, sHdrRecID;

    void ExtractData();
    void BuildGrid();
    void CommandKey(int character) override;
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* addBox(class QFormLayout* form, const QString& field, const QString& caption);
    void setAmount(const QString& field, double value);
    void applyMasking();

    QHash<QString, QLineEdit*> m_boxes;
    bool m_shown = false;
};
