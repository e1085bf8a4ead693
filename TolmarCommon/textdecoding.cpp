#include "textdecoding.h"

#include <QDebug>
#include <QIODevice>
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

TextEncoding detectTextEncoding(QIODevice &device)
{
    if (device.isSequential())
        return TextEncoding::Utf8;
    const qint64 start = device.pos();
    QTextCodec::ConverterState state;
    // A sequence split between two chunks is carried over by the state.
    while (state.invalidChars == 0 && !device.atEnd()) {
        const QByteArray chunk = device.read(1 << 16);
        if (chunk.isEmpty())
            break;
        utf8Codec()->toUnicode(chunk.constData(), chunk.size(), &state);
    }
    if (!device.seek(start)) {
        qWarning() << Q_FUNC_INFO << "cannot go back to" << start << device.errorString();
        return TextEncoding::Utf8;
    }
    return encodingAfter(state);
}

QString decodeText(const QByteArray &bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252 && windows1252Codec())
        return windows1252Codec()->toUnicode(bytes);
    // Every byte: the QByteArray overload stops at the first NUL.
    return QString::fromUtf8(bytes.constData(), bytes.size());
}
