#pragma once
// "System  Information Message": the information box; it may close itself after a given time.
#include "SysDialogBox.h"

class TfrmCMN002 : public TDialogBox {
    Q_OBJECT
public:
    explicit TfrmCMN002(QWidget* parent = nullptr);

    QString xMessage;
    QString xVersion;
    QLabel* memMessage;
    QPushButton* btnClose;

protected:
    void FormShow() override;
};
