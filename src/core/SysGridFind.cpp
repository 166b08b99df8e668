/*
 * Turns the text typed in a box into a grid filter and puts the former filter back on closing. The
 * grid holds one filter at a time, so m_saved keeps the earlier one from the first Open until
 * Close, and m_open guards it. Each text change runs apply.
 */
#include "SysGridFind.h"

#include "SysGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TGridFindPanel::TGridFindPanel(TSysGrid* grid, QWidget* parent) : QFrame(parent), m_grid(grid)
{
    setObjectName("pnlFind");
    setFrameShape(QFrame::StyledPanel);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(new QLabel(QStringLiteral("Find"), this));
    edtFind = new QLineEdit(this);
    edtFind->setObjectName("edtFind");
    edtFind->setClearButtonEnabled(true);
    l->addWidget(edtFind, 1);
    auto* close = new QToolButton(this);
    close->setObjectName("btnFindClose");
    close->setText(QStringLiteral("x"));
    close->setToolTip(QStringLiteral("Close the find panel"));
    close->setFocusPolicy(Qt::NoFocus);
    l->addWidget(close);
    connect(edtFind, &QLineEdit::textChanged, this, [this] { apply(); });
    connect(close, &QToolButton::clicked, this, [this] { Close(); });
    hide();
}

void TGridFindPanel::Open(const QString& text)
{
    // Only the first Open saves the filter; a second one would save the panel's own search
    // instead.
    if (!m_open) {
        m_open = true;
        m_saved = m_grid->Filter();
    }
    show();
    edtFind->setText(text);
    edtFind->setCursorPosition(text.size());
    edtFind->setFocus();
    // setText sends no signal when the text stays the same, so the search is run here as well.
    apply();
}

void TGridFindPanel::Close()
{
    if (!m_open)
        return;
    m_open = false;
    hide();
    const QSignalBlocker block(edtFind);
    edtFind->clear();
    m_grid->SetFilter(m_saved);
    m_grid->View()->setFocus();
}

QString TGridFindPanel::Text() const { return edtFind->text().trimmed(); }

bool TGridFindPanel::OpenOnTyping(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    // With the panel open the key is appended: "ab" and "c" give "abc".
    Open(m_open ? edtFind->text() + t : t);
    return true;
}

void TGridFindPanel::apply()
{
    if (!m_open)
        return;
    const QString text = Text();
    // Empty text restores the saved filter; other text replaces it rather than narrowing it.
    TGridFilter f = m_saved;
    if (!text.isEmpty()) {
        f.Clear();
        f.Match = QStringLiteral("OR");
        for (int c = 0; c < m_grid->ColumnCount(); ++c)
            if (m_grid->ColumnVisible(c))
                f.Conditions << TGridCondition{m_grid->Column(c).FieldName, gflt::Contains, text};
    }
    m_grid->SetFilter(f);
    // If rows remain but none is current, the first becomes current.
    if (m_grid->RecordCount() > 0 && m_grid->CurrentSourceRow() < 0)
        m_grid->View()->setCurrentIndex(m_grid->Model()->index(0, 0));
}
