#pragma once
// The body of the two lists behind a till's figures for one date: the
// header (till, cashier, process date; Enter in the date lists that date),
// the grid and its footer of sums. The till's documents (POS100C) or its
// payouts (POS100E), of the session company and branch.
#include <QWidget>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class TSysGrid;

class TTillDayList : public QWidget {
    Q_OBJECT
public:
    enum class TKind { Documents, Payouts };
    TTillDayList(TKind kind, const QString& screenCode, QWidget* parent);

    QLineEdit *edTillNo, *edName, *edProcessDate;
    TSysGrid* grid;
    QLabel* lblFooter;

    // The header from xRetStr 1 to 3, then the result slots cleared.
    void TakeRetStr();
    void BuildGrid();
    // The footer's sum of a field over the rows read.
    double Sum(const QString& field) const;
    // The grid's printed page heading.
    QString PrintHeading() const;
    void GridCommand(int character);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TKind m_kind;
    QString m_code;
    QStandardItemModel* m_rows;
};
