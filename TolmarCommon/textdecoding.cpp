#include "textdecoding.h"

#include <QTextCodec>

namespace {

QTextCodec *utf8Codec()
{
    static QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    return codec;
}

QTextCodec *windows1252Codec()
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}

// Qt's decoder counts overlong forms, surrogates and code points past U+10FFFF as
// invalid; a sequence cut short by the end of the text stays pending.
TextEncoding encodingAfter(const QTextCodec::ConverterState &state)
{
    return state.invalidChars == 0 && state.remainingChars == 0 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

} // namespace

TextEncoding detectTextEncoding(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    utf8Codec()->toUnicode(bytes.constData(), bytes.size(), &state);
    return encodingAfter(state);
}

QString decodeText(const QByteArray &bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252 && windows1252Codec())
        return windows1252Codec()->toUnicode(bytes);
    // Every byte: the QByteArray overload stops at the first NUL.
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QString decodeLineText(const QByteArray &line, bool *windows1252)
{
    const TextEncoding encoding = detectTextEncoding(line);
    if (encoding == TextEncoding::Windows1252 && windows1252)
        *windows1252 = true;
    return decodeText(line, encoding);
}

QString decodeTextByLine(const QByteArray &bytes, bool *windows1252)
{
    // A UTF-8 sequence never holds a CR or LF byte: cutting there splits no character.
    QString text;
    text.reserve(bytes.size());
    int pos = 0;
    while (pos < bytes.size()) {
        int end = pos;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        text += decodeLineText(QByteArray::fromRawData(bytes.constData() + pos, end - pos), windows1252);
        pos = end;
        while (pos < bytes.size() && (bytes.at(pos) == '\n' || bytes.at(pos) == '\r'))
            text += QLatin1Char(bytes.at(pos++));
    }
    return text;
}
