/*
 * Builds input fields and side-bar buttons with a common look, and settles the Escape and Enter
 * keys of entry dialogs. Fields are capitalised by a handler on the user's edits. A side-bar
 * button lets the style draw its frame and then paints caption and key itself. The widgets made
 * here belong to the parent passed in.
 */
#include "SysFormParts.h"

#include "SysTeardown.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

void sg_UpperCaseInput(QLineEdit* edit)
{
    // textEdited reports the user's edits and not setText, so the handler does not call itself;
    // text set by code is not capitalised here.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString upper = t.toUpper();
        if (upper == t)
            return;
        // setText puts the caret at the end. Typing "b" between "A" and "C" leaves it at 2, and it
        // goes back to 2 in "ABC".
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

QLineEdit* sg_CodeEdit(QWidget* parent, const QString& objectName, bool password, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    sg_UpperCaseInput(e);
    if (password) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));   // '#'
    }
    return e;
}

QLabel* sg_SideBarHeading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("background: #4b5a6e; color: white; font-weight: bold; padding: 3px;"));
    return l;
}

namespace {
// A navigation-bar item: its caption at the left and its key at the right,
// as the editors' buttons name theirs.
class TSideBarButton : public QToolButton {
public:
    TSideBarButton(const QString& key, QWidget* parent) : QToolButton(parent), m_key(key) {}

    QSize sizeHint() const override
    {
        // The base measures the caption alone. A key 20 pixels wide adds 20 + 2 * 6 = 32.
        QSize s = QToolButton::sizeHint();
        if (!m_key.isEmpty())
            s.rwidth() += fontMetrics().horizontalAdvance(m_key) + 2 * kGap;
        return s;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        // Taken out so that the style draws only the button's frame and background; otherwise the
        // caption would appear twice.
        opt.text.clear();
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
        const QRect r = rect().adjusted(kGap, 0, -kGap, 0);
        // On a button 140 wide with a key of 20, r is 128 wide, the key takes 26 and the caption
        // is cut to 102.
        const int keyWidth = m_key.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_key) + kGap;
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        p.setPen(palette().color(group, QPalette::ButtonText));
        p.drawText(r.adjusted(0, 0, -keyWidth, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   fontMetrics().elidedText(caption, Qt::ElideRight, r.width() - keyWidth));
        if (!m_key.isEmpty()) {
            // The key takes the disabled colour even on an enabled button, which sets it apart
            // from the caption.
            p.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_key);
        }
    }

private:
    static constexpr int kGap = 6;
    QString m_key;
};
} // namespace

QToolButton* sg_SideBarButton(const QString& text, const QString& name, const QString& key, QWidget* parent)
{
    auto* b = new TSideBarButton(key, parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(key.isEmpty() ? text : text + " [" + key + "]");
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click leaves the keyboard focus where the user was working.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TEntryDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    // QDialog would answer Enter by clicking its default button, so the key stops here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

// The base destructor deletes the child fields later, when the derived dialog's members are
// already gone, so the connections have to be cut here.
TEntryDialog::~TEntryDialog() { sg_DisconnectFrom(this); }
