#pragma once
// "Security Access": the refusal shown when a user lacks an access right.
#include "SysDialogBox.h"

class TfrmCMN008 : public TDialogBox {
    Q_OBJECT
public:
    explicit TfrmCMN008(QWidget* parent = nullptr);

    QString xErrorNo, xPrgName, xRoutine;

    QLabel* lblErrorNo;
    QLabel* lblPrgName;
    QLabel* lblRoutine;
    QPushButton* btnClose;

protected:
    void FormShow() override;
};
