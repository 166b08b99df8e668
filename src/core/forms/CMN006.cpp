/*
 * Lays out a warning box with its text in dark red and a single Close button, and copies xWarning
 * into it in FormShow, so the text must be set before that.
 */
#include "CMN006.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCMN006::TfrmCMN006(QWidget* parent)
    : TDialogBox(QStringLiteral("CMN006"), QStringLiteral("System Warning"), QStringLiteral("Warning"), parent)
{
    memMessage = AddTextBox(QStringLiteral("memMessage"));
    memMessage->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    Body->addWidget(memMessage, 1);
    btnClose = AddButton(QStringLiteral("Close"));
    btnClose->setObjectName("btnClose");
    // Enter closes the box, as Close is the default button.
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(440, 210);
}

void TfrmCMN006::FormShow()
{
    memMessage->setText(dlg_DisplayText("\r" + xWarning));
    btnClose->setFocus();
}
