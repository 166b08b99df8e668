#pragma once
// Registers every screen of this folder with the launcher and the dialog
// seam. main.cpp calls it once at start-up.
void cof_RegisterScreens();
