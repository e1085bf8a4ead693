#ifndef TEXTDECODING_H
#define TEXTDECODING_H

#include <QByteArray>
#include <QString>

class QIODevice;

// Text files that come from elsewhere (update files, flight plans): valid UTF-8 is
// read as UTF-8; anything else was most likely written on Windows in its default code
// page, so it is read as Windows-1252 rather than losing every accented letter.
// A file is decided as a whole: a line of plain ASCII reads the same either way.
enum class TextEncoding { Utf8, Windows1252 };

TextEncoding detectTextEncoding(const QByteArray &bytes);

// Reads device from its position to the end to decide, then goes back to that
// position. A sequential device is not read and counts as UTF-8.
TextEncoding detectTextEncoding(QIODevice &device);

QString decodeText(const QByteArray &bytes, TextEncoding encoding);

#endif // TEXTDECODING_H
