#pragma once
// The assembled program: every subsystem's screens registered, the hooks
// between the libraries filled, and the main window wired to the log-in.
// main.cpp and the tests of the whole program start it the same way.
class TfrmMAIN000;

// Registers every folder's screens and fills the cross-library hooks. Call
// once, before the main window is made.
void prog_RegisterAll();

// Fills the main window's hooks (log-in, database switch, titles, release
// notes, trigger counts, small images).
void prog_WireMainWindow(TfrmMAIN000& mainWindow);
