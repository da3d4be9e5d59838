// Text widths in half-width cells, padding, the line end of every text the program builds and the
// path set apart in a message.
#pragma once

#include <QString>

namespace keyflow {

// The line end of every message, statement text and exported line the program builds.
inline const QString CrLf = QStringLiteral("\r\n");

// A file or folder on a line of its own in a message: its cleaned path after an ideographic space.
QString IndentedPath(const QString& path);
// The same as a paragraph of its own, after the text before it.
QString PathParagraph(const QString& path);

// Display width in half-width cells: the number of bytes the text takes in code page 932.
// A character that code page 932 cannot represent counts as one full-width character (2).
qint16 AnsiByteLen(const QString& text);

// The text cut or padded with spaces to exactly `width` cells. A full-width character that would
// cross the width is dropped whole. Spaces go in front when rightAlign is true, behind otherwise.
QString PadToWidth(const QString& text, int width, bool rightAlign);

// True when the text is not empty and holds only the ASCII digits 0 to 9.
bool IsDigitsOnly(const QString& text);

} // namespace keyflow
