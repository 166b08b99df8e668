#pragma once
// The foot of the SMS batch editors: "Save" and "Exit" buttons, the status
// bar, F10 for Save while it is shown and enabled, Exit rejecting the
// dialog.
#include <QString>

#include <functional>

class QDialog;
class QLayout;
class QPushButton;
class TStatusBar;

struct TBatchEditorFoot {
    QPushButton* btnSave;
    QPushButton* btnExit;
    TStatusBar* StatusBar;
    QLayout* buttons;   // Save, a stretch, Exit
};

TBatchEditorFoot vch_BatchEditorFoot(QDialog* dialog, const QString& screen, const std::function<void()>& save);
