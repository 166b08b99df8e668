#pragma once
// The administration screens of the log-in subsystem that the main window
// reaches through the dialog seam.
void slo_RegisterAdminScreens();
