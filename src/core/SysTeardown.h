#pragma once
// A screen's child widgets are deleted after the screen's own destructor has
// run; the signals they send while they go (a box losing its focus, a grid
// dropping its rows) must not reach the handlers of the half-gone screen.
// A screen whose handlers could run then calls this in its destructor.
class QObject;

// Cuts every connection from the receiver's descendants to the receiver.
void sg_DisconnectFrom(QObject* receiver);
