// The start-situation rewrite of the simulator's ini: only the "startupSituation" line changes
// (or is added), and a second rewrite changes nothing.

#include "fuzzsupport.h"
#include "startsituation.h"

#include <QList>
#include <QPair>

namespace {

const QByteArray key("startupSituation");
const QByteArray wanted("startupSituation=Saved Simulations/FUZZ.SIT");
const QByteArray byteOrderMark("\xef\xbb\xbf");

// Lines as (body, end), an end being LF, CR LF, a lone CR, or nothing at the end of the text.
QList<QPair<QByteArray, QByteArray>> lines(const QByteArray &text)
{
    QList<QPair<QByteArray, QByteArray>> out;
    int pos = 0;
    while (pos < text.size()) {
        int end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        int next = end;
        if (next < text.size())
            next += text.mid(next, 2) == "\r\n" ? 2 : 1;
        out << qMakePair(text.mid(pos, end - pos), text.mid(end, next - end));
        pos = next;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString ini = fuzzWorkDir() + QStringLiteral("/Arvandel.ini");
    const QByteArray before = fuzzBytes(data, size);
    FUZZ_CHECK(writeFuzzFile(ini, before));
    FUZZ_CHECK(setStartupSituation(ini, QStringLiteral("FUZZ.SIT")) == IniRewrite::Written);
    const QByteArray after = readFuzzFile(ini);

    // A byte-order mark at the start stays there, and the first line begins after it.
    FUZZ_CHECK(before.startsWith(byteOrderMark) == after.startsWith(byteOrderMark));
    const int markSize = before.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;

    QList<QPair<QByteArray, QByteArray>> kept, others;
    int replaced = 0;
    for (const auto &line : lines(before.mid(markSize))) {
        if (line.first.startsWith(key))
            ++replaced;
        else
            kept << line;
    }
    int written = 0;
    for (const auto &line : lines(after.mid(markSize))) {
        if (line.first.startsWith(key)) {
            FUZZ_CHECK(line.first == wanted);
            ++written;
        } else {
            others << line;
        }
    }
    FUZZ_CHECK(written == qMax(replaced, 1));
    // Every other line keeps its text and its end; only a last line without an end may gain one
    // when the line is added after it.
    FUZZ_CHECK(others.size() == kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        FUZZ_CHECK(others[i].first == kept[i].first);
        const bool gainedEnd = replaced == 0 && i == kept.size() - 1 && kept[i].second.isEmpty();
        FUZZ_CHECK(others[i].second == kept[i].second || gainedEnd);
    }

    FUZZ_CHECK(setStartupSituation(ini, QStringLiteral("FUZZ.SIT")) == IniRewrite::Written);
    FUZZ_CHECK(readFuzzFile(ini) == after);
    return 0;
}
