#pragma once
// "Print Request": asks whether to print; Yes is the default button.
#include "SysDialogBox.h"

class TfrmCMN007 : public TDialogBox {
    Q_OBJECT
public:
    explicit TfrmCMN007(QWidget* parent = nullptr);

    QString xMessage;
    bool xResult = false;

    QLabel* lblTitle;
    QLabel* memMessage;
    QPushButton* btnYes;
    QPushButton* btnNo;

protected:
    void FormShow() override;
};
