#pragma once
// The devices a laid-out report is painted on: any QPainter (the preview
// paints through it), a PDF file with the fonts embedded, and a printer
// queue by name, without a dialog.
#include "SysReportEngine.h"

class QPainter;

// Paints one page with its top left at the painter's origin, at the
// painter device's resolution times scale.
void rep_PaintPage(QPainter& painter, const TRepDocument& doc, int page, double scale = 1.0);

// Writes every page to a PDF file. False with the reason when the file
// cannot be written.
bool rep_WritePdf(const TRepDocument& doc, const QString& path, QString* error = nullptr);

// Prints every page on the printer queue of that name (the system's default
// queue when the name is empty). False with the reason when the queue is
// unknown or the job cannot start.
bool rep_Print(const TRepDocument& doc, const QString& printerName, QString* error = nullptr);
