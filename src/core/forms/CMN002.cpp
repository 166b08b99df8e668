/*
 * Lays out a message box with a single Close button in the constructor and copies the message and
 * the version into it in FormShow, so both fields must be set before that.
 */
#include "CMN002.h"

#include "SysStatusBar.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmCMN002::TfrmCMN002(QWidget* parent)
    : TDialogBox(QStringLiteral("CMN002"), QStringLiteral("System  Information Message"),
                 QStringLiteral("Information"), parent)
{
    memMessage = AddTextBox(QStringLiteral("memMessage"));
    Body->addWidget(memMessage, 1);
    btnClose = AddButton(QStringLiteral("Close"));
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Added empty, because the version is not yet known while the box is being built.
    StatusBar->AddPanel(QString(), 120);
    setFixedSize(440, 230);
}

void TfrmCMN002::FormShow()
{
    memMessage->setText(dlg_DisplayText("\r\r" + xMessage));
    StatusBar->SetPanelText(2, "Version : " + xVersion);
    btnClose->setFocus();
}
