#pragma once
// "Select a Stock Item": at most 1000 stock items of the stock branch in
// description order, with the selling prices of the company's price code
// (company parameter 33), costs and the on-hand quantity, narrowed by the
// opener's start text and by the search modes of the side bar. A parent item
// ("P", listed only when the opener asks for that type) opens the linked-item
// choice. Modal; opened through the dialog seam as "QOR010". Only reads.
#include <QDialog>
#include <QStandardItemModel>
#include <QStringList>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class TStatusBar;
class TSysGrid;

// An extra condition of the list query: SQL over the alias T0 whose values
// are bound ($n numbered after the list query's own values).
struct TStockCondition {
    QString sql;
    QStringList params;
    bool IsEmpty() const { return sql.trimmed().isEmpty(); }
};

class TfrmQOR010 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR010(QWidget* parent = nullptr);
    ~TfrmQOR010() override;

    // in
    QString xStartText, xSupplier, xSpecialStkType, xShowCosts;
    // out
    int xRecID = 0;
    QString xStockCode, xLinkCode, xStockType, xDescription1, xDescription2;
    int xUnits = 0;
    double xSQMBox = 0;

    TSysGrid* grdItems;
    QWidget* pnlSearch;
    QLabel* lblSearch;
    QLabel* lblHint;
    QLineEdit* edSearchText;
    QToolButton *btnSelect, *btnExit, *btnStockCode, *btnDescription, *btnGenericDesc, *btnDepartment, *btnBarcode,
        *btnSuppCode, *btnOEMNumber, *btnRestore, *btnCustomise, *btnCancel, *btnSearch;
    TStatusBar* StatusBar;

    void FormShow();
    // Runs the list query with an optional extra condition.
    void BuildGrid(const TStockCondition& condition = {});
    // Shows the search panel for a mode ("Stock Code", "Description",
    // "Generic Desc.", "Department.", "Barcode", "Suppliers Code",
    // "OEM Number").
    void SetMode(const QString& label);
    // The condition of the current mode for the edit's text; empty when the
    // mode builds none.
    TStockCondition SearchCondition() const;
    void Search();
    void Select();
    void Exit();
    void CancelSearch();
    // Stock codes whose OEM number starts with the text, as a condition;
    // empty when none (or the read failed).
    TStockCondition FindOEMNumbers(const QString& text) const;

    const QString& MainSQL() const { return sMainSQL; }

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void clearOut();
    bool showChildren(int row);
    QString sMainSQL, sMainGroupBy, sMainOrd;
    QStringList sMainParams;
    bool m_typeAsTyped = false;
    bool m_shown = false;
    std::unique_ptr<QStandardItemModel> m_rows;
};
