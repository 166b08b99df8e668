/*
 * Lays out a message box with a single Close button and copies xMessage into it in FormShow, so
 * the text must be set before that.
 */
#include "CMN003.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCMN003::TfrmCMN003(QWidget* parent)
    : TDialogBox(QStringLiteral("CMN003"), QStringLiteral("System Message"), QStringLiteral("Message"), parent)
{
    memMessage = AddTextBox(QStringLiteral("memMessage"));
    Body->addWidget(memMessage, 1);
    btnClose = AddButton(QStringLiteral("Close"));
    btnClose->setObjectName("btnClose");
    // As the default button, Close also answers Enter.
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(440, 210);
}

void TfrmCMN003::FormShow()
{
    memMessage->setText(dlg_DisplayText("\r" + xMessage));
    btnClose->setFocus();
}
