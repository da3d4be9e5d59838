// Text widths in half-width cells, padding, and the line end of every text the program builds.
#pragma once

#include <QString>

namespace keyflow {

// The line end of every message, statement text and exported line the program builds.
inline const QString CrLf = QStringLiteral("\r\n");

// Display width in half-width cells: the number of bytes the text takes in code page 932.
// A character that code page 932 cannot represent counts as one full-width character (2).
qint16 AnsiByteLen(const QString& text);

// The text cut or padded with spaces to exactly `width` cells. A full-width character that would
// cross the width is dropped whole. Spaces go in front when rightAlign is true, behind otherwise.
QString PadToWidth(const QString& text, int width, bool rightAlign);

// True when the text is not empty and holds only the ASCII digits 0 to 9.
bool IsDigitsOnly(const QString& text);

} // namespace keyflow
