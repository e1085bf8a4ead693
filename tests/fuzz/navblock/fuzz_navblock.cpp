// The live trace over a navigation block holding the input: start, a tick's script with and
// without centring, stop.

#include "caircrafttrace.h"
#include "csharedblock.h"
#include "fuzzsupport.h"
#include "navblock.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

QString blockName;

void removeBlock()
{
    CSharedBlock::remove(blockName);
}

// A whole command on one line, with finite numbers only ("nan" or "inf" is an error on the page);
// no command at all while the block holds a value that is not finite, or only zeros (nothing
// has written it).
void checkScript(const QString &script, const char *command, bool shown)
{
    if (!shown) {
        FUZZ_CHECK(script.isEmpty());
        return;
    }
    static const QRegularExpression notFinite(QStringLiteral("nan|inf"), QRegularExpression::CaseInsensitiveOption);
    FUZZ_CHECK(script.startsWith(QLatin1String(command)));
    FUZZ_CHECK(script.endsWith(QLatin1Char(';')));
    FUZZ_CHECK(script.count(QLatin1Char('(')) == script.count(QLatin1Char(')')));
    FUZZ_CHECK(!script.contains(QLatin1Char('\n')) && !script.contains(notFinite));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    initFuzzApplication(argc, argv);
    blockName = QStringLiteral("Local\\BrisanelFuzz-%1").arg(QCoreApplication::applicationPid());
    std::atexit(removeBlock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The block is exactly the input: a short one must be refused, never read past (the trace
    // makes a block only where there is none).
    CSharedBlock::remove(blockName);
    CSharedBlock block;
    FUZZ_CHECK(block.open(blockName, CSharedBlock::Mode::Create, true, qint64(size)));
    if (size > 0) {
        void *view = block.map(qint64(size));
        FUZZ_CHECK(view);
        std::memcpy(view, data, size);
    }

    CAircraftTrace trace;
    trace.setBlockName(blockName);
    QString addScript;
    const bool started = trace.start(100, &addScript);
    FUZZ_CHECK(started == (size >= sizeof(NavBlock)));
    if (started) {
        FUZZ_CHECK(trace.hasBlock());
        NavBlock values;
        std::memcpy(&values, data, sizeof values);
        const bool finite = std::isfinite(values.latitudeArcsec) && std::isfinite(values.longitudeArcsec)
                            && std::isfinite(values.headingDeg);
        const bool written = std::any_of(data, data + sizeof values, [](uint8_t b) { return b != 0; });
        checkScript(addScript, "addAcftMrkr(", finite && written);
        checkScript(trace.tickScript(), "setAcftMrkr(", finite && written);
        trace.setCentreOnAircraft(true);
        checkScript(trace.tickScript(), "setAcftMrkr(", finite && written);
        checkScript(trace.pageLoaded(), "addAcftMrkr(", finite && written);
    } else {
        FUZZ_CHECK(addScript.isEmpty() && trace.tickScript().isEmpty());
    }
    trace.stop();
    block.close();
    return 0;
}
