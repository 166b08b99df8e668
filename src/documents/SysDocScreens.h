#pragma once
// Registers every screen of the documents folder: the debtor document view
// with the launcher, the selection lists and the audit trail viewer with the
// dialog seam. main.cpp calls it once at start-up.
void doc_RegisterScreens();
