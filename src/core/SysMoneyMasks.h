#pragma once
// The display masks that the till and cash-office screens, grids and slips
// give for amounts, on top of the one amount formatter (SysMoney.h), which
// does the rounding and the digits of every one of them:
//
//   - a printf-style number format: "%.2f", "%10.2f", "%-12.2f" (as
//     sg_FormatNumber), and the number conversion "n" with thousands
//     separated by the workstation's blank and two decimals unless a
//     precision is given: "%2n", "%.2n", "%10.2n" (2000 -> "  2 000.00");
//   - a float mask of one or two sections "positive;negative", each made of
//     an optional literal text, "0" or ",0" (a "," asks for the thousands
//     separator), "." and as many "0" as decimals: ",0.00;-,0.00"
//     (-1234.5 -> "-1 234.50"). Without a negative section a negative
//     amount takes the first with a leading "-"; an amount that rounds to
//     zero always takes the first section.
//
// A mask of neither kind throws std::invalid_argument.
#include <QString>

QString sg_FormatMask(const QString& mask, double value);
