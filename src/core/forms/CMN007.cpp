/*
 * Asks whether to print and leaves the answer in xResult, which stays false unless Yes is pressed;
 * xMessage must be set before FormShow copies it into the label.
 */
#include "CMN007.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCMN007::TfrmCMN007(QWidget* parent)
    : TDialogBox(QStringLiteral("CMN007"), QStringLiteral("Print Request"), QStringLiteral("Print"), parent)
{
    lblTitle = new QLabel(QStringLiteral("PRINT REQUEST"), this);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont f = lblTitle->font();
    f.setBold(true);
    lblTitle->setFont(f);
    Body->addWidget(lblTitle);
    memMessage = AddTextBox(QStringLiteral("memMessage"));
    Body->addWidget(memMessage, 1);

    btnYes = AddButton(QStringLiteral(" Yes"), 'Y');
    btnYes->setObjectName("btnYes");
    btnYes->setDefault(true);
    btnNo = AddButton(QStringLiteral(" No"), 'N');
    btnNo->setObjectName("btnNo");
    // Without this, No could become the default button on receiving the focus. Enter now stays
    // with Yes, while No is pressed by Space or a click.
    btnNo->setAutoDefault(false);
    connect(btnYes, &QPushButton::clicked, this, [this] {
        xResult = true;
        accept();
    });
    connect(btnNo, &QPushButton::clicked, this, [this] {
        xResult = false;
        reject();
    });
    setFixedSize(440, 230);
}

void TfrmCMN007::FormShow()
{
    memMessage->setText(dlg_DisplayText(xMessage));
    btnYes->setFocus();
}
