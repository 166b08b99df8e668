#pragma once
// Amounts of money in capital English words, as cheques and payment
// documents print them: the whole rands, then the cents or the word ONLY.
// The currency words are fixed, "RANDS" and "CENTS".
#include <QString>

// The words of a whole number, each word followed by one blank; a teen adds
// a lone blank for its tens place. Empty for a negative number or one of
// more than fifteen digits (the scale table ends at TRILLION).
QString sntw_NumberToWords(qint64 number);

// The amount in words. The amount is first rounded to cents by the money
// rule; a negative amount reads "MINUS " and the words of its size. Empty
// for an amount that is not a number or whose rands need more than fifteen
// digits.
QString sntw_AmountInWords(double amount);
