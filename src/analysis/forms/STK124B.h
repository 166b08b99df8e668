#pragma once
// "Stocks : Debtors Item Purchased Details": one document line of a sale or
// return with the debtor's name from its header, field by field on three
// pages. Cost and profit fields show "***.**" to users without those
// rights. Modal; opened through the dialog seam as "STK124B". Only reads.
#include "SysScreen.h"
#include <QMap>

class QLineEdit;
class QTabWidget;
class QToolButton;
class TStatusBar;

class TfrmSTK124B : public TModalScreen {
    Q_OBJECT
public:
    explicit TfrmSTK124B(QWidget* parent = nullptr);
    ~TfrmSTK124B() override;

    int xRecID = 0;

    QTabWidget* pgDetails;
    QToolButton* btnExit;
    TStatusBar* StatusBar;

    void FormShow();
    void ExtractData();
    // The edit of a column (without regard to case); nullptr when none.
    QLineEdit* Field(const QString& column) const;
    // Labels of the fields shown masked.
    QStringList MaskedLabels() const;

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mask(const char* const* columns, int count);
    QMap<QString, QLineEdit*> m_fields;   // upper-case column -> edit
    QMap<QString, QString> m_labels;      // upper-case column -> label
    QMap<QString, int> m_kinds;           // 0 text, 1 integer, 2 amount
    QStringList m_masked;
    bool m_shown = false;
};
