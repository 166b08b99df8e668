/*
 * Builds the common frame of the modal boxes and runs their life. The constructor stacks body,
 * button row and status bar, and derived screens fill the first two. The first showing calls
 * FormShow and then starts the timer, whose end closes the box. Letters registered by AddButton
 * are turned into clicks by keyPressEvent.
 */
#include "SysDialogBox.h"

#include "SysGuard.h"
#include "SysStatusBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString dlg_DisplayText(const QString& text)
{
    QString out = text;
    // Pairs go first: in the other order a CR LF would end as two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace('\r', '\n');
    return out;
}

TDialogBox::TDialogBox(const QString& screenCode, const QString& caption, const QString& description,
                       QWidget* parent)
    : QDialog(parent), StatusBar(new TStatusBar(this)), m_code(screenCode)
{
    setObjectName("frm" + screenCode);
    setWindowTitle(caption);
    setModal(true);
    // Closing must not delete the box, since callers keep it on the stack and read its result
    // after exec().
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(10, 10, 10, 6);
    inner->setSpacing(6);
    Body = new QVBoxLayout;
    Body->setSpacing(6);
    ButtonRow = new QHBoxLayout;
    // The stretch comes before the buttons and so pushes them to the right.
    ButtonRow->addStretch(1);
    inner->addLayout(Body, 1);
    inner->addLayout(ButtonRow);
    outer->addLayout(inner, 1);
    outer->addWidget(StatusBar);
    StatusBar->AddPanel(screenCode, 70);
    StatusBar->AddPanel(description, 200);

    tmrDisplay.setSingleShot(false);
    connect(&tmrDisplay, &QTimer::timeout, this, [this] {
        sg_Guard(m_code, QStringLiteral("tmrDisplayTimer"), [&] {
            tmrDisplay.stop();
            close();
        });
    });
}

QPushButton* TDialogBox::AddButton(const QString& text, QChar key)
{
    auto* b = new QPushButton(text, this);
    b->setMinimumWidth(90);
    ButtonRow->addWidget(b);
    // Keys are stored in upper case, as keyPressEvent looks them up; a second button with the same
    // key replaces the first.
    if (!key.isNull())
        m_keys.insert(key.toUpper(), b);
    return b;
}

QLabel* TDialogBox::AddTextBox(const QString& objectName)
{
    auto* l = new QLabel(this);
    l->setObjectName(objectName);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(60);
    return l;
}

void TDialogBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before FormShow runs, so a FormShow that fails is not run again at the next showing.
    m_shown = true;
    sg_Guard(m_code, QStringLiteral("FormShow"), [&] {
        FormShow();
        // Read after FormShow, which may still set xTimer.
        if (xTimer > 0) {
            tmrDisplay.setInterval(xTimer);
            tmrDisplay.start();
        }
    });
}

void TDialogBox::keyPressEvent(QKeyEvent* e)
{
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty()) {
        const QChar key = e->text().at(0).toUpper();
        if (QPushButton* b = m_keys.value(key)) {
            b->click();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}
