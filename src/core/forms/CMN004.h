#pragma once
// "System Prompt": a question answered Yes or No; any other way of closing
// answers No.
#include "SysDialogBox.h"

class TfrmCMN004 : public TDialogBox {
    Q_OBJECT
public:
    explicit TfrmCMN004(QWidget* parent = nullptr);

    QString xTitle, xMessage;
    bool xResult = false;

    QLabel* lblTitle;
    QLabel* memMessage;
    QPushButton* btnYes;
    QPushButton* btnNo;

protected:
    void FormShow() override;
};
