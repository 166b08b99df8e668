#pragma once
// What every launched screen shares: its screen code, its number (kept in
// its hint), the tool-button masks it passes when it becomes active and when
// it loses focus, and the key handler that takes the tool-button command
// characters. A screen removes its open-screens entry and frees itself when
// it closes.
#include "SysGuard.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>

// Makes a screen's slots, each running its handler through sg_Guard under
// the screen's code and the routine's name:
//   const TSlotGuard guard(kScreen);
//   connect(btnSave, &QToolButton::clicked, this, guard("btnSaveClick", [this] { Save(); }));
class TSlotGuard {
public:
    explicit TSlotGuard(const QString& screenCode) : m_code(screenCode) {}

    template <class Handler>
    auto operator()(const char* routine, Handler handler) const
    {
        return [code = m_code, name = QString::fromLatin1(routine), handler] { sg_Guard(code, name, handler); };
    }

private:
    QString m_code;
};

class TQorScreen : public QWidget {
    Q_OBJECT
public:
    explicit TQorScreen(const QString& screenCode, QWidget* parent = nullptr);
    // The child widgets are deleted after the screen's own part; what they
    // signal while they go does not reach its handlers.
    ~TQorScreen() override;

    const QString& ScreenCode() const { return m_code; }
    QString Hint;   // the screen's number, as decimal text

    // Ten-character "Y"/"N" masks; only the first three are read.
    QString ActiveMask = QStringLiteral("NNNNNNNNNN");
    QString InactiveMask = QStringLiteral("NNNNNNNNNN");

    // Whether the screen takes the tool-button command characters.
    bool HasCommands = false;
    // A command character (124 to 134) from the main window's tool buttons.
    virtual void CommandKey(int character);

    // Called by the main window when the screen becomes or stops being the
    // active child.
    virtual void Activated();
    void Deactivated();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_code;
    bool m_closing = false;
};

class QMenu;

// What every modal screen of its own code shares: its window menu (opened as a context menu, since a dialog here has no frame
// of the main window) carries the technical reference of its code, the same
// item the launcher puts on every child window's system menu.
class TModalScreen : public QDialog {
    Q_OBJECT
public:
    explicit TModalScreen(const QString& screenCode, QWidget* parent = nullptr);

    const QString& ScreenCode() const { return m_code; }
    QMenu* SystemMenu() const { return m_menu; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QString m_code;
    QMenu* m_menu;
};

// The screen registry: each screen code maps to a factory; the subsystems
// register their screens at start-up. A code without a factory opens
// nothing.
using TScreenFactory = std::function<TQorScreen*()>;
void scr_Register(const QString& code, TScreenFactory factory);
bool scr_Registered(const QString& code);
QStringList scr_RegisteredCodes();
TQorScreen* scr_Create(const QString& code);

// Registers the core's own modal screens with the dialog seam (the version
// mismatch, over-ride and idle shutdown screens).
void sys_RegisterCoreScreens();
