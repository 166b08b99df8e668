/*
 * Builds a viewer's header row: the two read-only fields become children of the parent and are
 * handed back through the references, while the returned layout has no parent yet and is the
 * caller's to install.
 */
#include "TillViewParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

QLayout* til_ViewerHeader(QWidget* parent, QLineEdit*& tillNo, QLineEdit*& name)
{
    tillNo = new QLineEdit(parent);
    tillNo->setObjectName("edTillNo");
    tillNo->setReadOnly(true);
    tillNo->setFixedWidth(70);
    name = new QLineEdit(parent);
    name->setObjectName("edName");
    name->setReadOnly(true);
    name->setFixedWidth(240);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Till No."), parent));
    h->addWidget(tillNo);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("Cashiers Name"), parent));
    h->addWidget(name);
    h->addStretch();
    return h;
}
