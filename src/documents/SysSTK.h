#pragma once
// Stock item helpers shared by the stock screens.
#include <QString>

class QComboBox;

// Fills a two-column combo (link code | units) with the linked items ("C")
// of a stock code, largest pack first, headed by "*ALL*" | "Parent Item".
// An item without linked items, or a failed read, leaves the combo as it was.
void sk_LoadLinkCodeCombo(const QString& stockCode, QComboBox* combo);
