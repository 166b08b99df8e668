#pragma once
// "STOCK MASTER : Select a LINKED Item": the linked items (pack sizes) of one
// parent stock item, largest pack first. Modal; opened through the dialog
// seam as "QOR012" by the stock item find and the stock item search, which
// take back xReturnRecID (0 when the user left without a choice).
#include "DataQuery.h"
#include "QueryModel.h"

#include <QDialog>

class QLineEdit;
class QToolButton;
class TStatusBar;
class TSysGrid;

class TfrmQOR012 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR012(QWidget* parent = nullptr);
    ~TfrmQOR012() override;

    QString xStockCode, xDescription1;
    QString xReturnCode;
    int xReturnRecID = 0;
    int xReturnUnits = 1;

    QLineEdit *edStockCode, *edDescription1;
    TSysGrid* grdItems;
    QToolButton *btnSelect, *btnExit;

    // Fills the header and reads the linked items; a failed read raises.
    void FormShow();
    void SelectItem();
    void Exit();

    static void Register();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TQuery m_query;
    TQueryModel m_rows;
};
