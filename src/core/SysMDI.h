#pragma once
// Opening, listing and closing the child screens of the main window, and
// the tool buttons that act on the active one.
#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;
class TQorScreen;

namespace qor {
extern int xFormCount;            // child screens opened since start-up
extern QString xOpenFormTitle;    // title of the screen about to be recorded
}

// The frame the child screens open in (set by the main window).
void smdi_SetArea(QMdiArea* area);
QMdiArea* smdi_Area();

// The child window a widget sits in; nullptr outside the frame.
QMdiSubWindow* smdi_FrameOf(QWidget* w);
// Shrinks a child window to no more than the frame's free area right of
// `left` and below `top` (a new screen opens so).
void smdi_FitToArea(QMdiSubWindow* f, int top, int left = 0);

// Every child window's system menu offers the screen's technical reference
// (the parameters and access codes that steer it); the launcher adds it.
void smdi_AddReferenceAction(QMdiSubWindow* frame, const QString& code);
// The same item (a separator, then "Technical Reference") on any window
// menu: a child window's frame and a modal screen's own menu share it.
void smdi_AddReferenceItem(QMenu* menu, const QString& code);
QString smdi_ReferenceActionText();

// Opens a screen by code: brings an open one of that kind forward (unless
// alwaysNew) and answers true, or creates, numbers, places and records a
// new one and answers false. placement "", "1" or "2" as the launcher gives
// it; the launcher itself uses "L" (top 10, centred).
bool smdi_OpenForm(const QString& code, bool alwaysNew, const QString& placement);

void smdi_AddOpenForm(const QString& formName);
void smdi_RemoveOpenForm(const QString& numberText);
void smdi_CloseAllForms();
// Pause after each closed screen in ms (500; tests shorten it).
void smdi_SetClosePause(int ms);

// Print, grid and Excel tool buttons from the first three mask characters.
void smdi_SetMainButtons(const QString& mask);
// Which of the three the last mask enabled (for tests and the main window).
bool smdi_PrintEnabled();
bool smdi_GridEnabled();
bool smdi_ExcelEnabled();
// The main window's hook that applies the mask to its buttons.
void smdi_SetButtonsHook(void (*hook)(bool print, bool grid, bool excel));

// Where a slip or report went (a printer or a file), said once by the print
// channel and the report runner; the main window's hook shows it on its
// message bar. Without a hook nothing is shown.
void smdi_OutputNotice(const QString& text);
void smdi_SetOutputNoticeHook(std::function<void(const QString& text)> hook);

// The command character of a tool-button command word ("PRINT" 124 ...), 0
// for an unknown word.
int smdi_CommandCode(const QString& command);
// Sends a command to the active child screen, when it takes commands.
void SendToolbarCommand(const QString& command);

// The child screens in the frame's order.
QList<TQorScreen*> smdi_Screens();
// Brings a child screen forward: top 10, left centred in the frame.
void smdi_BringForward(TQorScreen* screen);
