/*
 * Tells the user that access was denied, under a fixed notice, with the error number, program and
 * routine concerned. The constructor leaves the three value labels empty and FormShow fills them
 * from the x fields, which must be set before that. Close is the only button added here.
 */
#include "CMN008.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCMN008::TfrmCMN008(QWidget* parent)
    : TDialogBox(QStringLiteral("CMN008"), QStringLiteral("Security Access"), QStringLiteral("Access Denied"),
                 parent)
{
    auto* notice = new QLabel(QStringLiteral("Contact the System Administrator for Access Rights"), this);
    notice->setObjectName("lblNotice");
    notice->setAlignment(Qt::AlignCenter);
    QFont f = notice->font();
    f.setBold(true);
    notice->setFont(f);
    Body->addWidget(notice);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    // Makes one value label; plain text shows names and numbers exactly as given, with no markup
    // read into them.
    const auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    lblErrorNo = value("lblErrorNo");
    lblPrgName = value("lblPrgName");
    lblRoutine = value("lblRoutine");
    form->addRow(QStringLiteral("Error Number"), lblErrorNo);
    form->addRow(QStringLiteral("Program"), lblPrgName);
    form->addRow(QStringLiteral("Routine"), lblRoutine);
    Body->addLayout(form);
    // Takes up the spare height of the fixed-size box, so the rows stay together below the notice.
    Body->addStretch(1);

    btnClose = AddButton(QStringLiteral("Close"));
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(420, 230);
}

void TfrmCMN008::FormShow()
{
    lblErrorNo->setText(xErrorNo);
    lblPrgName->setText(xPrgName);
    lblRoutine->setText(xRoutine);
    btnClose->setFocus();
}
