#pragma once
// "Point of Sale Utilities : Count Details": the supervisor's count of one
// till (xTillNo), tender by tender, stored in the till's count columns.
// Modal; opened by the cash-up board; returns nothing.
#include "SysTillCount.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;
class TAmountBox;
class TStatusBar;

class TfrmPOS100A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPOS100A(QWidget* parent = nullptr);

    QString xTillNo;

    QLineEdit *edTillNo, *edName;
    TAmountBox *edOpenFloat, *edCloseFloat, *edDefaultFloat;
    QTableWidget* grdCount;
    TStatusBar* StatusBar;

    enum { colDescription, colTillValue, colPickups, colCount, colDifference };

    void BuildGrid();
    // Rounds the typed counts and recomputes the differences; false (with
    // the row focused and a message in the status bar) when a count is not
    // a number.
    bool RecalcCountDifferences();
    // Asks, stores the counts and closes; stays open when nothing was
    // stored.
    bool SaveCounts();

    const TCountSheet& Sheet() const { return m_sheet; }
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TCountSheet m_sheet;
    bool m_shown = false;
    bool m_filling = false;
};
