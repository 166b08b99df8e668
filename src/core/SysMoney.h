#pragma once
// Money: the two rounding rules, the one amount formatter and the amount
// comparison. Amounts are doubles; every amount that is rounded, shown,
// printed, exported or put in a message goes through these routines.
//
// Which decimal value is rounded: an amount is judged on its decimal form
// at 15 significant digits, the form in which the system shows it and
// writes it to SQL. A typed amount has exactly that form (2.675 is a tie,
// although the nearest double is 2.67499999...), and the noise a sum picks
// up beyond the 15th digit (0.7 + 0.105 = 0.80499999999999994) is not
// mistaken for the value. When the requested decimals lie beyond those 15
// digits there is nothing to round and the value comes back unchanged.
//
// No routine answers a negative zero: -0.001 rounds to 0 and shows "0.00".
#include <QString>

// The rounding routine's rule: Value rounded to |Decimals| decimals (at
// most 20), ties to the even neighbour: 0.125 -> 0.12, 2.675 -> 2.68,
// -2.5 -> -2 (0 decimals).
double sg_RoundTo(int decimals, double value);

// The amount box's rule: as sg_RoundTo, ties away from zero: 0.125 -> 0.13,
// 1.005 -> 1.01, -2.5 -> -3 (0 decimals).
double sg_RoundAway(int decimals, double value);

// The amount formatter: Value rounded by sg_RoundTo's rule and written with
// |Decimals| decimals (at most 20), "." as decimal separator, a leading "-"
// for negative amounts only, and with Thousands the workstation's thousands
// separator (a blank) between groups of three integer digits:
// 1234567.5 -> "1234567.50" or "1 234 567.50". A value that is not a
// number shows as "NAN", "INF" or "-INF".
QString sg_FormatAmount(double value, int decimals = 2, bool thousands = false);

// A slip's number format: one conversion "%[flags][width][.precision]f" with
// any text around it ("%%" is a percent sign). The number is written by
// sg_FormatAmount (precision 6 when none is given); the flags are "-" (left
// in the width), "0" (zeros after the sign), "+" and " " (sign of
// non-negative numbers) and "'" (thousands separator). A longer number is
// never cut. A format without exactly one such conversion throws
// std::invalid_argument.
QString sg_FormatNumber(const QString& printfFormat, double value);

// True when two amounts are the same to Decimals decimals: their difference
// is below half a unit of the last decimal (noise beyond the 15th
// significant digit aside): 0.1 + 0.2 and 0.3 are the same, 1.005 and 1.00
// are not.
bool sg_SameAmount(double a, double b, int decimals = 2);

// True when Value is a finite number, the only kind of amount the system
// stores.
bool sg_IsAmount(double value);
