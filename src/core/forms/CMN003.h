#pragma once
// "System Message": the message box; it may close itself after a given time.
#include "SysDialogBox.h"

class TfrmCMN003 : public TDialogBox {
    Q_OBJECT
public:
    explicit TfrmCMN003(QWidget* parent = nullptr);

    QString xMessage;
    QLabel* memMessage;
    QPushButton* btnClose;

protected:
    void FormShow() override;
};
