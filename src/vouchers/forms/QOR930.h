#pragma once
// "WhatsApp Message": a message with an optional PDF to the debtor's
// contacts marked for WhatsApp and to numbers typed in, through the
// messaging gateway. The report viewer opens it (dialog kind "QOR930") after
// saving a report as PDF. TfrmQOR930A (dialog kind "QOR930A") is the notice
// shown instead when the messaging service is not set up.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class TStatusBar;

class TfrmQOR930 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR930(QWidget* parent = nullptr);
    static void Register();

    QString xAccount;      // the debtor whose contacts are offered; blank for none
    QString xCellNo;       // a number put into the number box at start
    QString xAttachment;   // the PDF put into the attachment box
    QString xAccType;      // not used

    QLineEdit* edCellNo;
    QPlainTextEdit* memTitle;
    QLineEdit* edAttachment;
    QToolButton* btnAttachment;
    QLabel* lblContacts;
    QTableWidget* grdContacts;
    QLabel* lblBalance;
    QPushButton* btnSend;
    QPushButton* btnCancel;
    TStatusBar* StatusBar;
    QTimer* TimerClose;

    int sGridCount = 0;
    QStringList sCellNos;

    enum { colTick, colName, colCellphone };

    void FormShow();
    void LoadWhatsAppGrid();
    // False when the send must not go ahead (the reason is shown).
    bool Validation();
    void SendMessage();
    void ChooseAttachment();
    // The numbers typed into the number box.
    static QStringList TypedNumbers(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_shown = false;
};

class TfrmQOR930A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQOR930A(QWidget* parent = nullptr);
    static void Register();
    QPushButton* btnClose;
};
