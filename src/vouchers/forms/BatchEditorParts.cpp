/*
 * Builds the foot of an editor dialog and wires it: a click on Save runs the caller's routine
 * under sg_Guard, and F10 presses that same button.
 */
#include "BatchEditorParts.h"

#include "SysGuard.h"
#include "SysStatusBar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

TBatchEditorFoot vch_BatchEditorFoot(QDialog* dialog, const QString& screen, const std::function<void()>& save)
{
    TBatchEditorFoot f;
    f.btnSave = new QPushButton(QStringLiteral("Save"), dialog);
    f.btnSave->setObjectName("btnSave");
    f.btnSave->setAutoDefault(false);
    f.btnExit = new QPushButton(QStringLiteral("Exit"), dialog);
    f.btnExit->setObjectName("btnExit");
    f.btnExit->setAutoDefault(false);
    // Has no parent yet; the caller must add it to a layout of the dialog.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(f.btnSave);
    buttons->addStretch();
    buttons->addWidget(f.btnExit);
    f.buttons = buttons;
    f.StatusBar = new TStatusBar(dialog);
    f.StatusBar->AddPanel(screen, 70);
    f.StatusBar->AddPanel(QString(), 400);

    // Captured by value, since the connection outlives this call.
    QObject::connect(f.btnSave, &QPushButton::clicked, dialog,
                     [screen, save] { sg_Guard(screen, "acSaveExecute", save); });
    QObject::connect(f.btnExit, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), dialog);
    QPushButton* btnSave = f.btnSave;
    QObject::connect(f10, &QShortcut::activated, dialog, [btnSave] {
        // click() would also fire on a hidden button, so visibility has to be tested here.
        if (btnSave->isVisible() && btnSave->isEnabled())
            btnSave->click();
    });
    return f;
}
