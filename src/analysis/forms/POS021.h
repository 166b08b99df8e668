#pragma once
// "Point of Sale : Branch Sales Stats" for one branch on one day, read-only:
// the summary of a statistics grid row, the day's cash and account sales and
// returns read from the documents, and the day's stock, payment and
// cash-office figures. Modal; the caller hands over the row's cells.
#include <QDialog>
#include <QMap>
#include <QStringList>

class QLineEdit;
class QTabWidget;
class QToolButton;
class TStatusBar;

class TfrmPOS021 : public QDialog {
    Q_OBJECT
public:
    // Row: the 19 cells of a daily statistics row (date, branch code, branch
    // name, slips, sales excl., sales incl., VAT, exempt, cost excl., cost
    // incl., profit, GP%, rebates, net profit, net GP%, discount, rounding
    // up, rounding down, total rounding); an empty cell counts as 0.
    explicit TfrmPOS021(const QStringList& row, QWidget* parent = nullptr);

    QLineEdit* edBranch;
    QLineEdit* edSelectedDate;
    QTabWidget* pgPages;
    QToolButton* btnExit;
    TStatusBar* StatusBar;

    // Fills the pages; false when the documents could not be read (reported),
    // and the screen is then not shown.
    bool Load();
    // A figure field by its object name ("edSalesExcl", "edCSHProfit", ...).
    QLineEdit* Field(const QString& name) const;

private:
    QLineEdit* addField(class QFormLayout* form, const QString& caption, const QString& name,
                        const QString& suffix = QString());
    void setFigure(const QString& name, double value, bool allowed = true);

    QStringList m_row;
    QString sDate, sBranch;
    QMap<QString, QLineEdit*> m_fields;
};
