#pragma once
// "Grid Customisation Settings": the column chooser. The caller lists a
// grid's columns (caption and whether shown); the user orders them, checks
// the ones to show and chooses to save the settings, to restore the
// defaults or to leave. The dialog only edits its list and reports the
// choice in xApply, xSave and xDelete.
#include "SysMessages.h"

#include <QDialog>

class QListWidget;
class QToolButton;
class TStatusBar;

class TfrmCMN005 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMN005(QWidget* parent = nullptr);

    bool xApply = false, xSave = false, xDelete = false;

    // One entry per column: its caption, checked when shown; each entry
    // carries its first place in the list (Qt::UserRole).
    QListWidget* clGridColumns;
    QToolButton* btnExit;
    QToolButton* btnSave;
    QToolButton* btnSelectAll;
    QToolButton* btnDeselectAll;
    QToolButton* btnMoveUp;
    QToolButton* btnMoveDown;
    QToolButton* btnRestore;
    TStatusBar* StatusBar;

    void AddColumn(const QString& caption, bool shown);

    // the actions of the side bar
    void SaveSettings();
    void ExitScreen();
    void RestoreDefaults();
    void CheckAll(bool checked);
    void MoveUp();
    void MoveDown();

    // The seam: the request that lists the columns ("Columns" a JSON array
    // of captions, "Checked" a "Y"/"N" letter per column), the form filled
    // from it, and its answer ("xApply", "xSave", "xDelete" as "Y"/"N";
    // "Order" the entries' first places in their new order, comma
    // separated; "Checked" the letters in the new order).
    static TDialogRequest MakeRequest(const QStringList& captions, const QString& checked);
    void FromRequest(const TDialogRequest& request);
    TDialogAnswer Answer() const;
    // Registers the screen with the default dialog host (once).
    static void Register();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMoveButtons(int i);
    bool handleKey(QKeyEvent* e);
};
