#pragma once
// A screen's child widgets are deleted after the screen's own destructor has
// run; the signals they send while they go (a box losing its focus, a grid
// dropping its rows) must not reach the handlers of the half-gone screen.
// The screen bases (TQorScreen, TEntryDialog) call this in their
// destructors; a modal screen on a plain QDialog calls it in its own.
class QObject;

// Cuts every connection from the receiver's descendants to the receiver.
void sg_DisconnectFrom(QObject* receiver);
