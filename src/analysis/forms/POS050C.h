#pragma once
// "Cashier Commission Utility": generates one cashier commission run of the
// session's company and branch over a period for one stock item (rules in
// SysCashierComm). A modal screen of the dialog seam (kind "POS050C"); it
// closes after a confirmed generation.
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class TStatusBar;
struct TCashierCommInput;

class TfrmPOS050C : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS050C(QWidget* parent = nullptr);

    QLineEdit* edFromDate;
    QLineEdit* edToDate;
    QLineEdit* edCom;
    QLineEdit* edStockCode;
    QToolButton* btnStockSearch;
    QLineEdit* edBPExcl;
    QLineEdit* edBPIncl;
    QLineEdit* edDesc;
    QLabel* lblCnt;
    TStatusBar* StatusBar;
    QToolButton* btnGenerate;
    QToolButton* btnExit;

    // The chosen item's VAT code and description, and the VAT rate used
    // for the base prices.
    QString sVatCode, sDesc;
    double sVatRate = 0;
    // The run number saved by the last generation, 0 when none was.
    int SavedComNo = 0;

    // Leaving an edit; false when the focus stays in it.
    bool StockCodeExit();
    bool BasePriceExclExit();
    bool BasePriceInclExit();
    void SearchStockItem();
    // Reads the item of the stock code edit; false (shown) when not found.
    bool LoadStockItem();
    TCashierCommInput ReadInput() const;
    void Generate();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepFocus(QWidget* w);
    QString m_itemCode;   // the stock code sVatCode and sDesc belong to
    bool m_shown = false;
};
