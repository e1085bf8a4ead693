#ifndef TEXTDECODING_H
#define TEXTDECODING_H

#include <QByteArray>
#include <QString>

// Text files that come from elsewhere (update files, flight plans): valid UTF-8 is
// read as UTF-8; anything else was most likely written on Windows in its default code
// page, so it is read as Windows-1252 rather than losing every accented letter.
// Each line is decided on its own: a file put together from pieces of both kinds
// keeps the letters of its UTF-8 lines.
enum class TextEncoding { Utf8, Windows1252 };

TextEncoding detectTextEncoding(const QByteArray &bytes);

QString decodeText(const QByteArray &bytes, TextEncoding encoding);

// One line, decoded as its own bytes say; *windows1252 (when given) is set
// when they are not UTF-8 and left alone otherwise.
QString decodeLineText(const QByteArray &line, bool *windows1252 = nullptr);

// A whole text, line by line: lines end at LF, CR LF or a lone CR, whose
// bytes are kept. *windows1252 as above, for any line.
QString decodeTextByLine(const QByteArray &bytes, bool *windows1252 = nullptr);

#endif // TEXTDECODING_H
