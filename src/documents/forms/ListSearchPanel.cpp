/*
 * Lays out a one-row bar of title, label, edit and two buttons that stays hidden until Open gives
 * it a label, empties the edit and puts the cursor there. The buttons are not connected here, so
 * the owning screen wires them and hides the panel again.
 */
#include "ListSearchPanel.h"

#include "SysFormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TListSearchPanel::TListSearchPanel(const QString& title, QWidget* parent) : QFrame(parent)
{
    setObjectName("pnlSearch");
    setFrameShape(QFrame::StyledPanel);
    // The style selects by object name, so the tint stays off the child widgets and is lost if the
    // name changes.
    setStyleSheet(QStringLiteral("#pnlSearch { background: #e8eef7; }"));
    lblTitle = new QLabel(title, this);
    lblTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblSearch = new QLabel(this);
    lblSearch->setObjectName("lblSearch");
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setMaxLength(50);
    sg_UpperCaseInput(edtSearch);
    btnSearch = new QPushButton(QStringLiteral("Search"), this);
    btnSearch->setObjectName("btnSearch");
    btnExit = new QPushButton(QStringLiteral("Exit"), this);
    btnExit->setObjectName("btnSearchExit");
    auto* h = new QHBoxLayout(this);
    h->addWidget(lblTitle);
    h->addSpacing(12);
    h->addWidget(lblSearch);
    h->addWidget(edtSearch, 1);
    h->addWidget(btnSearch);
    h->addWidget(btnExit);
    hide();
}

void TListSearchPanel::Open(const QString& label)
{
    lblSearch->setText(label);
    edtSearch->clear();
    show();
    edtSearch->setFocus();
}

// Hiding leaves the label in place, so it can still be read after the panel closes.
QString TListSearchPanel::Label() const { return lblSearch->text(); }
QString TListSearchPanel::Text() const { return edtSearch->text().trimmed(); }
