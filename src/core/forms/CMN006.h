#pragma once
// "System Warning": the warning box; it may close itself after a given time.
#include "SysDialogBox.h"

class TfrmCMN006 : public TDialogBox {
    Q_OBJECT
public:
    explicit TfrmCMN006(QWidget* parent = nullptr);

    QString xWarning;
    QLabel* memMessage;
    QPushButton* btnClose;

protected:
    void FormShow() override;
};
