#pragma once

#include <QString>

// Text forms of the plan's numbers, which the table keeps as integers and so
// without their leading zeros.

// Empty when the trimmed text is empty; else the text with "0" put in front
// until it is at least n characters long.
QString LeadZeros(const QString& str, int n);
// A social security number as "ddd-dd-dddd"; empty stays empty.
QString formSS(const QString& str);
// The digits of the text, in order.
QString keepNums(const QString& str);
