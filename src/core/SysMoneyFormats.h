#pragma once
// The number forms slips name beside the money formatter: fixed w.d,
// trimmed fixed w.d, general n and printf-style %f / %g. All in the C locale
// ("." decimal separator, no thousands separator), rounded by the money
// unit's rule, never "-0"; exponents written as the record classes write
// amounts ("1.5E16", "5E-5").
#include <QString>

// Right-aligned in at least width characters with decimals decimals.
QString sg_FormatFixed(double value, int width, int decimals);
// The same with the blanks removed.
QString sg_FormatFixedTrim(double value, int width, int decimals);
// The shortest form with at most digits significant digits, no trailing
// zeros; exponent form when the value needs more integer digits or is
// below 1E-4.
QString sg_FormatGeneral(double value, int digits);
// "%f", "%10.2f", "%-8.2f", "%g", "%.7g", "%8g": one conversion, with an
// optional "-" flag, width and precision (%f defaults to 2 decimals, %g to
// 15 digits). Any other text is returned unchanged.
QString sg_FormatPrintf(const QString& format, double value);
