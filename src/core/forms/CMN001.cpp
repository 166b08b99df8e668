/*
 * Builds the error screen with empty labels and text boxes in the constructor and fills them in
 * FormShow from the public x fields. Those fields must therefore be set before FormShow runs, and
 * a later change to them does not reach the screen by itself. HideComment is a separate step for
 * an error that has no suggestion. Close ends the dialog as accepted, the terminate button as
 * rejected.
 */
#include "CMN001.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysStatusBar.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmCMN001::TfrmCMN001(QWidget* parent)
    : TDialogBox(QStringLiteral("CMN001"), QStringLiteral("System Error"), QString(), parent)
{
    InfoBar = new TStatusBar(this);
    InfoBar->AddPanel(QStringLiteral("System Error"), 140);
    InfoBar->AddPanel(QString(), 200);
    Body->addWidget(InfoBar);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // Makes one value label. Plain text keeps an error text that holds < or & from being read as
    // markup, and mouse selection lets the user copy it.
    const auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblErrorNo = value("lblErrorNo");
    lblPrgName = value("lblPrgName");
    lblRoutine = value("lblRoutine");
    lblLogMsg = value("lblLogMsg");
    lblLogMsg->setWordWrap(true);
    form->addRow(QStringLiteral("Error Number"), lblErrorNo);
    form->addRow(QStringLiteral("Program Name"), lblPrgName);
    form->addRow(QStringLiteral("Routine"), lblRoutine);
    form->addRow(QStringLiteral("Log Message"), lblLogMsg);
    Body->addLayout(form);

    memMessage = new QPlainTextEdit(this);
    memMessage->setObjectName("memMessage");
    memMessage->setReadOnly(true);
    memMessage->setMinimumHeight(50);
    Body->addWidget(memMessage, 1);

    pnlComment = new QGroupBox(QStringLiteral("Suggestions / Solutions"), this);
    pnlComment->setObjectName("pnlComment");
    auto* commentLayout = new QVBoxLayout(pnlComment);
    memComment = new QPlainTextEdit(pnlComment);
    memComment->setObjectName("memComment");
    memComment->setReadOnly(true);
    commentLayout->addWidget(memComment);
    Body->addWidget(pnlComment, 1);

    // The way out of a state the program cannot leave: ends the whole
    // application at once, without the main window's closing sequence.
    btnTerminate = new QToolButton(this);
    btnTerminate->setObjectName("btnTerminate");
    btnTerminate->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    btnTerminate->setToolTip(QStringLiteral("Terminate the Application"));
    btnTerminate->setAutoRaise(true);
    ButtonRow->insertWidget(0, btnTerminate);
    connect(btnTerminate, &QToolButton::clicked, this, [this] {
        sg_Guard(QStringLiteral("CMN001"), QStringLiteral("btnTerminateClick"), [&] {
            // exit() only tells the event loops to stop and then returns, so reject() still runs
            // and closes this dialog.
            QCoreApplication::exit(0);
            reject();
        });
    });

    btnClose = AddButton(QStringLiteral("Close"));
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    StatusBar->SetPanelText(1, QString());
    StatusBar->AddPanel(QStringLiteral("System Error"), 120);

    setFixedSize(560, FullHeight);
}

void TfrmCMN001::HideComment()
{
    pnlComment->hide();
    // Hiding the panel alone would leave the fixed height of 500 in place, so the height is fixed
    // anew; the width stays 560.
    setFixedHeight(ShortHeight);
}

void TfrmCMN001::FormShow()
{
    InfoBar->SetPanelText(1, "Version : " + xVersion);
    memMessage->setPlainText(dlg_DisplayText(xMessage));
    // The comment is filled in even when its panel is hidden, so HideComment may be called before
    // or after this.
    memComment->setPlainText(dlg_DisplayText(xComment));
    lblErrorNo->setText(xErrorNo);
    lblPrgName->setText(xPrgName);
    lblRoutine->setText(xRoutine);
    lblLogMsg->setText(xLogMsg);
    StatusBar->SetPanelText(1, xVersion);
    btnClose->setFocus();
}
