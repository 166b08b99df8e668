#pragma once
// "Till Master Maintenance": adds a till, changes a till's settings, and
// shows one history row read-only. A supervisor whose card number is the
// configured marker switches it into the update-values mode (Ctrl+F2), in
// which the till's running values may be corrected.
#include "SysScreen.h"
#include "SysTillClose.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TAmountBox;
class TStatusBar;

class TfrmPOS010A : public TQorScreen {
    Q_OBJECT
public:
    explicit TfrmPOS010A(QWidget* parent = nullptr);

    int sFunction = 1;   // 1 add, 2 update, 4 view a history row
    int sRecID = 0;
    bool ValuesMode = false;

    QLineEdit* edTillNo;
    QLineEdit* edName;
    QComboBox* cbStatus;
    QLineEdit* edDefaultName;
    QLineEdit* edCashupDate;
    QLabel* lblCashupDate;
    QTabWidget* pages;
    QGroupBox* pnlFloats;
    QGroupBox* pnlPickups;
    QGroupBox* pnlTillValues;
    QGroupBox* pnlKeys;
    QGroupBox* pnlCounted;
    QGroupBox* pnlHeader;
    QGroupBox* grpExpress;
    QComboBox* cbExpressStatus;
    QLineEdit* edLastCalled;
    QLineEdit* edCallTill;
    QComboBox* cbCashDevice;
    QComboBox* cbCOFTill;
    QCheckBox* chkOffline;
    QLineEdit* edUnlockKey;
    QLineEdit* edCashupNo;
    QLineEdit* edVoidCount;
    QPlainTextEdit* memMessage;
    TStatusBar* StatusBar;

    // The field of a column (amount boxes, line edits, check boxes).
    QWidget* Field(const QString& column) const { return m_fields.value(column.toLower()); }
    TAmountBox* Amount(const QString& column) const;

    void ExtractData();
    void Save();
    void UpdateValuesMode();
    void CopyUnlockKey();

    static void Register();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowCurrencyFields();
    void SetValuePanels(bool on);
    TTillRow ReadFields() const;
    QGroupBox* amountPanel(const QString& title, const QList<QPair<QString, QString>>& fields, int columns);

    QHash<QString, QWidget*> m_fields;
    QList<QLabel*> m_currencyLabels;
    TTillRow m_loaded;
    bool m_shown = false;
};
