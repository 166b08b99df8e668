/*
 * Asks a question through two buttons and leaves the answer in xResult; xTitle and xMessage must
 * be set before FormShow copies them into the labels.
 */
#include "CMN004.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCMN004::TfrmCMN004(QWidget* parent)
    : TDialogBox(QStringLiteral("CMN004"), QStringLiteral("System Prompt"), QStringLiteral("Question"), parent)
{
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont f = lblTitle->font();
    f.setBold(true);
    lblTitle->setFont(f);
    Body->addWidget(lblTitle);
    memMessage = AddTextBox(QStringLiteral("memMessage"));
    Body->addWidget(memMessage, 1);

    btnYes = AddButton(QStringLiteral(" Yes"), 'Y');
    btnYes->setObjectName("btnYes");
    btnNo = AddButton(QStringLiteral(" No"), 'N');
    btnNo->setObjectName("btnNo");
    connect(btnYes, &QPushButton::clicked, this, [this] {
        // The answer is stored before accept(), which closes the dialog and emits its signals, so
        // whoever reacts to the closing finds it ready.
        xResult = true;
        accept();
    });
    connect(btnNo, &QPushButton::clicked, this, [this] {
        xResult = false;
        reject();
    });
    setFixedSize(440, 240);
}

void TfrmCMN004::FormShow()
{
    lblTitle->setText(xTitle);
    memMessage->setText(dlg_DisplayText("\r" + xMessage));
}
