#pragma once
// "System Error": the error screen. Shows the error number, the message,
// the program and routine where it arose, an optional log line and, when
// the error table gave one, a suggested solution.
#include "SysDialogBox.h"

class QGroupBox;
class QPlainTextEdit;
class QToolButton;

class TfrmCMN001 : public TDialogBox {
    Q_OBJECT
public:
    explicit TfrmCMN001(QWidget* parent = nullptr);

    QString xErrorNo, xMessage, xComment, xPrgName, xRoutine, xVersion, xLogMsg;

    // Hides the comment panel: the screen is then 320 pixels high.
    void HideComment();

    QLabel* lblErrorNo;
    QLabel* lblPrgName;
    QLabel* lblRoutine;
    QLabel* lblLogMsg;
    QPlainTextEdit* memMessage;
    QPlainTextEdit* memComment;
    QGroupBox* pnlComment;
    TStatusBar* InfoBar;
    QPushButton* btnClose;
    QToolButton* btnTerminate;

    static constexpr int FullHeight = 500;
    static constexpr int ShortHeight = 320;

protected:
    void FormShow() override;
};
