/*
 * Finds the simulator's databases and builds the latitude tables by which terrain tiles are
 * numbered. init runs the start-up in a fixed order: the ini gives the directories, SqlMgr checks
 * the files found in them, then the band table is computed, and after it the finer QGT table,
 * which copies band edges. The latitude lookups search these tables by absolute latitude and
 * mirror the row number for the south, so they need init to have run. Position and tile key texts
 * use no table.
 */
#include "cglobalvar.h"

#include "geo.h"
#include "sqlmgr.h"
#include "textdecoding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kEarthFeet = 131244094.0; // 21600 nautical miles
constexpr double kFeetPerNm = 131244094.0 / 21600.0;
constexpr double kColumnArcsec = 5062.5;  // 1/256 of the circle
// Distance the two bandSpan walks use up. buildLatitudeBands has the same 140 as a literal for
// columnSpan, so changing one alone makes the east-west and north-south reach differ.
constexpr float kReachNm = 140.0f;

// The simulator's ini is written by hand as often as not: in UTF-8 by today's editors, in a
// single-byte code page by older ones. A file that is valid UTF-8 is read as UTF-8; any other
// as Windows-1252, as the other text files that come from elsewhere.
const char *iniCodecName(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened skips the detection and counts as UTF-8.
    if (file.open(QIODevice::ReadOnly) && detectTextEncoding(file.readAll()) == TextEncoding::Windows1252)
        return "Windows-1252";
    return "UTF-8";
}

// Reach counts walk in single precision, rounding after every subtraction.
inline float less(float r, double w)
{
    // In double, a walk whose remainder comes close to zero could end one band earlier or later.
    return float(double(r) - w);
}

std::uint16_t toU16(double v)
{
    // Converting an out-of-range double to an integer is undefined, so the value is clamped first.
    // The negated test also sends NaN to 0.
    if (!(v > 0))
        return 0;
    if (v >= 65535.0)
        return 65535;
    return std::uint16_t(v);
}

} // namespace

CGlobalVar::CGlobalVar()
    : dirTolmar(QString()), dirWork(QString()), dirGENDB(QString()), dirM3DDB(QString()),
      dirOBJDB(QString()), dirTXYDB(QString()), dirWPTDB(QString()), dirRTEDB(QString()),
      dirOSMDB(QString())
{
    sqlMgr = new SqlMgr;
}

// The connections stay registered for the rest of the process; only the manager goes.
CGlobalVar::~CGlobalVar()
{
    // The class cannot be copied, so this pointer has one owner and is deleted once.
    delete sqlMgr;
}

void CGlobalVar::saveSettings() {}

void CGlobalVar::loadSettings() {}

bool CGlobalVar::init(const QString &simulatorDir)
{
    dirTolmar.setPath(simulatorDir);
    return init();
}

bool CGlobalVar::init()
{
    initDBPath();
    // True even when a kind has no file: that is left to missingKinds, and the tables are built
    // regardless.
    const bool ok = initDB();
    if (ok) {
        buildLatitudeBands();
        // Must follow the bands, whose edges it copies. A range of 0 leaves columnSpan at 0 in the
        // rows above row 0.
        buildQgtRows(0);
    }
    return ok;
}

void CGlobalVar::initDBPath()
{
    const QString iniPath = QStringLiteral("%1/system/Arvandel.ini").arg(dirTolmar.path());
    QSettings ini(iniPath, QSettings::IniFormat);
    // QSettings needs its codec before the first value is read.
    ini.setIniCodec(iniCodecName(iniPath));
    struct Entry
    {
        const char *label;
        QDir *dir;
    };
    const Entry entries[] = {
        {"GENDB", &dirGENDB}, {"M3DDB", &dirM3DDB}, {"OBJDB", &dirOBJDB}, {"TXYDB", &dirTXYDB},
        {"WPTDB", &dirWPTDB}, {"RTEDB", &dirRTEDB}, {"OSMDB", &dirOSMDB},
    };
    QDir scratch;
    for (const Entry &e : entries) {
        const QString value =
            ini.value(QStringLiteral("SQL/") + QLatin1String(e.label), QStringLiteral("../../SQL"))
                .toString();
        scratch.setPath(value);
        // cleanPath tidies only the ini value, and the joined path keeps its "..": with dirTolmar
        // "D:/Sim/A" the default gives "D:/Sim/A/../../SQL", which is D:/SQL.
        if (scratch.isRelative())
            e.dir->setPath(
                QStringLiteral("%1/%2").arg(dirTolmar.path(), QDir::cleanPath(scratch.path())));
        else
            e.dir->setPath(value);
    }
    qDebug() << "Arvandel.ini settings";
    for (const Entry &e : entries)
        qDebug() << e.label << e.dir->path();
}

bool CGlobalVar::initDB()
{
    struct Kind
    {
        const char *word;
        QDir *dir;
        QString *name;
        int version;
    };
    const Kind kinds[] = {
        {"GEN", &dirGENDB, &dbGEN, 0}, {"M3D", &dirM3DDB, &dbM3D, 3},
        {"OBJ", &dirOBJDB, &dbOBJ, 4}, {"TXY", &dirTXYDB, &dbTXY, 1},
        {"WPT", &dirWPTDB, &dbWPT, 0}, {"ROUTE", &dirRTEDB, &dbROUTE, 0},
    };
    missingKinds.clear();
    for (const Kind &k : kinds) {
        const QString word = QLatin1String(k.word);
        k.dir->setNameFilters({QStringLiteral("*.db")});
        // The kind's word is matched in any case against the text before the first dot, but the
        // last suffix must be lower-case "db": "genMap.v2.db" is a GEN candidate, "GEN.DB" is not.
        auto isCandidate = [&word](const QString &name) {
            const QString base = name.section(QLatin1Char('.'), 0, 0);
            const QString suffix = name.section(QLatin1Char('.'), -1);
            return base.startsWith(word, Qt::CaseInsensitive) && suffix == QLatin1String("db");
        };
        // Name filters ignore case; the order is by character code.
        QStringList names = k.dir->entryList(QDir::Files, QDir::Unsorted);
        std::sort(names.begin(), names.end());
        k.name->clear();
        bool tried = false; // a file was found; when refused, a box has named it
        for (const QString &name : qAsConst(names)) {
            if (!isCandidate(name))
                continue;
            tried = true;
            // Each candidate is checked, and a later accepted one replaces the earlier: of GEN1.db
            // and GEN2.db, both accepted, dbGEN keeps GEN2.db.
            if (sqlMgr->checkDBVersion(*k.dir, name, k.version))
                *k.name = name;
        }
        if (tried)
            continue;
        // Named once here, instead of a failed statement for each query.
        const QString folder = QDir::toNativeSeparators(k.dir->path());
        // Lists again with folders and system entries, still under the *.db filter, to find
        // something that bears a database's name without being a regular file.
        QStringList others = k.dir->entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        others.erase(std::remove_if(others.begin(), others.end(), [&](const QString &n) { return !isCandidate(n); }),
                     others.end());
        if (others.isEmpty())
            missingKinds << QCoreApplication::translate("CGlobalVar", "%1 : aucun fichier %1*.db dans %2")
                                .arg(word, folder);
        else
            missingKinds << QCoreApplication::translate("CGlobalVar", "%1 : %2 n'est pas un fichier")
                                .arg(word, QDir::toNativeSeparators(k.dir->filePath(others.first())));
        qWarning().noquote() << "CGlobalVar::initDB" << missingKinds.last();
    }
    return true;
}

// ---- position text ----

namespace {

QString dmsText(double value, bool negative, bool latitude, bool secondsMark)
{
    const QChar letter = latitude ? QLatin1Char(negative ? 'S' : 'N')
                                  : QLatin1Char(negative ? 'W' : 'E');
    // Split in floating point, as the file format has always been written.
    const double q = value / 3600;
    double degrees = std::trunc(q);
    const double f = (q - degrees) * 60;
    double minutes = std::trunc(f);
    double seconds = (f - minutes) * 60;
    // Seconds that print as 60.00 belong to the next minute.
    if (QString::number(seconds, 'f', 2) == QLatin1String("60.00")) {
        // 3599.999 arc-seconds split into 0 degrees, 59 minutes and 59.999 seconds, which would
        // print as 60.00; the carry makes it 01 00' 00.00.
        seconds = 0;
        minutes += 1;
        if (minutes >= 60) {
            minutes = 0;
            degrees += 1;
        }
    }
    const QString tmpl = secondsMark ? QStringLiteral("%2 %3' %4\" %1")
                                     : QStringLiteral("%2 %3' %4 %1");
    // arg() fills the lowest number left, so the letter goes in first although it stands last in
    // the text.
    return tmpl.arg(letter)
        .arg(degrees, latitude ? 2 : 3, 'f', 0, QLatin1Char('0'))
        .arg(minutes, 2, 'f', 0, QLatin1Char('0'))
        .arg(seconds, 5, 'f', 2, QLatin1Char('0'));
}

} // namespace

QString CGlobalVar::formatLatitude(double latArcsec, bool secondsMark) const
{
    const bool negative = latArcsec < 0;
    return dmsText(negative ? -latArcsec : latArcsec, negative, true, secondsMark);
}

QString CGlobalVar::formatLongitude(double lonArcsec, bool secondsMark) const
{
    // The sign is read after folding: 650000 becomes -646000 and prints as west.
    const double lon = foldLongitudeArcsec(lonArcsec);
    const bool negative = lon < 0;
    return dmsText(negative ? -lon : lon, negative, false, secondsMark);
}

// ---- terrain tiles ----

void CGlobalVar::buildLatitudeBands()
{
    for (TileRow &row : latitudeBands)
        row = TileRow();
    TileRow &equator = latitudeBands[0];
    equator.latDeg = 0;
    equator.latArcsec = 0;
    equator.widthNm = 84.375;
    equator.widthFeet = float(kEarthFeet / 256);
    equator.columnSpan = 2;
    equator.auxValue = 1.6e-5f;

    for (int k = 0; k < 128; ++k) {
        TileRow &lo = latitudeBands[k];
        TileRow &hi = latitudeBands[k + 1];
        // The step shrinks with the cosine as the column width does, which keeps tiles about as
        // high as wide: 1.40625 degrees (84.375 nm) at the equator, about half of both at 60
        // degrees.
        hi.latDeg = lo.latDeg + 1.40625 * std::cos(lo.latDeg * kDegToRad);
        const double c = std::cos(hi.latDeg * kDegToRad);
        hi.latArcsec = hi.latDeg * 3600;
        hi.widthNm = c * 21600 / 256;
        hi.widthFeet = float(kEarthFeet * c / 256);
        hi.auxValue = 0;
        // Columns needed to cover 140 nm: a width of 84.375 gives trunc(1.66) + 1 = 2.
        hi.columnSpan = toU16(std::trunc(140 / hi.widthNm) + 1);
        lo.heightArcsec = hi.latArcsec - lo.latArcsec;
        lo.midArcsec = (hi.latArcsec + lo.latArcsec) * 0.5;
    }
    // A separate pass, because the spans read the widths of neighbouring rows on both sides.
    for (int j = 0; j < 128; ++j) {
        latitudeBands[j].northSpan = std::uint16_t(bandSpanNorth(std::int16_t(j)));
        latitudeBands[j].southSpan = std::uint16_t(bandSpanSouth(std::int16_t(j)));
    }
    TileRow &top = latitudeBands[128];
    top.widthNm = 0;
    top.columnSpan = 0;
    top.northSpan = 0;
    top.southSpan = 0;
    // These replace the 0 and 1 that bandSpanNorth returns for bands 127 and 126, so table and
    // method differ there.
    latitudeBands[127].northSpan = 1;
    latitudeBands[126].northSpan = 2;
}

int CGlobalVar::bandSpanNorth(std::int16_t band) const
{
    const int j = band;
    if (j < 0 || j >= 127)
        return 0;
    float r = less(kReachNm, latitudeBands[j].widthNm);
    int count = 1;
    if (r <= 0)
        return count;
    // Stops at band 126 even if reach is left. From band 0, 140 - 84.375 leaves 55.625, which band
    // 1 uses up, so the count is 2.
    while (count != 127 - j) {
        r = less(r, latitudeBands[j + count].widthNm);
        ++count;
        if (r <= 0)
            break;
    }
    return count;
}

int CGlobalVar::bandSpanSouth(std::int16_t band) const
{
    const int j = band;
    if (j > 127)
        return 0;
    float r = kReachNm;
    int count = 0;
    if (j >= 0) {
        r = less(r, latitudeBands[j].widthNm);
        count = 1;
        if (r <= 0)
            return count;
        for (int e = j - 1; e >= 0; --e) {
            ++count;
            r = less(r, latitudeBands[e].widthNm);
            if (r <= 0)
                return count;
        }
    }
    // Across the equator into the other hemisphere's bands.
    const int limit = count + 127;
    // Band 0 is counted again here as its mirror image south of the equator: from band 0, 55.625
    // is left and the southern band 0 uses it up, giving 2.
    for (int m = 0; m < 128; ++m) {
        ++count;
        r = less(r, latitudeBands[m].widthNm);
        if (r <= 0 || count >= limit)
            break;
    }
    return count;
}

int CGlobalVar::verticalBandIndex(double latArcsec) const
{
    const double a = std::fabs(latArcsec / 3600);
    int i = 64;
    for (int step = 32; step >= 1; step /= 2) {
        const double edge = latitudeBands[i].latDeg;
        if (a < edge)
            i -= step;
        else if (a > edge) {
            if (latitudeBands[i + step].latDeg <= a)
                i += step;
        } else {
            break; // on the edge (NaN ends here too)
        }
    }
    // The search can end one row too high, since row 0 is never probed and a last step down is not
    // checked again.
    if (latitudeBands[i].latDeg > a)
        i -= 1;
    // Zero counts as south here, giving 127, while 5062.5, the edge of row 1, gives 129.
    return latArcsec > 0 ? 128 + i : 127 - i;
}

int CGlobalVar::globeTileKey(double latArcsec, double lonArcsec) const
{
    // The column is the truncated quotient's low eight bits (two's
    // complement), computed without converting an out-of-range double.
    double column = std::fmod(std::trunc(lonArcsec / kColumnArcsec), 256.0);
    // fmod gives NaN for an infinite or NaN longitude, and converting that to int would be
    // undefined.
    if (!std::isfinite(column))
        column = 0;
    // fmod keeps the sign of its first operand: -5062.5 gives -1, which becomes column 255.
    if (column < 0)
        column += 256;
    return verticalBandIndex(latArcsec) + 65536 * int(column);
}

void CGlobalVar::buildQgtRows(float rangeNm)
{
    for (TileRow &row : qgtRows)
        row = TileRow();
    const double range = rangeNm;
    auto spanOf = [range](double widthNm) {
        // A span of 1 is raised to 2, but 0 stays 0.
        std::uint16_t span = toU16(std::ceil(range / widthNm));
        return span == 1 ? std::uint16_t(2) : span;
    };
    TileRow &row0 = qgtRows[0];
    row0.latDeg = 0;
    row0.latArcsec = 0;
    row0.widthNm = 42.1875;
    row0.cosLat = 1;
    row0.secLat = 1;
    row0.widthFeet = float(kEarthFeet / 512);
    row0.rangeNm = rangeNm;
    row0.rangeFeet = range * kFeetPerNm;
    row0.columnSpan = 2;

    for (int i = 1; i < qgtRowCount; ++i) {
        TileRow &lo = qgtRows[i - 1];
        TileRow &row = qgtRows[i];
        // Even rows take the band edge itself, so that QGT row 2k and band row k coincide exactly;
        // odd rows add half a band step to the row below.
        row.latDeg = (i % 2) ? lo.latDeg + 0.703125 * std::cos(lo.latDeg * kDegToRad)
                             : latitudeBands[i / 2].latDeg;
        row.latArcsec = row.latDeg * 3600;
        row.cosLat = std::cos(row.latDeg * kDegToRad);
        row.secLat = 1 / row.cosLat;
        row.widthNm = row.cosLat * 21600 / 512;
        row.widthFeet = float(row.cosLat * kEarthFeet / 512);
        row.rangeNm = rangeNm;
        row.rangeFeet = range * kFeetPerNm;
        row.columnSpan = spanOf(row.widthNm);
        lo.heightArcsec = row.latArcsec - lo.latArcsec;
        lo.heightStep = lo.heightArcsec * 0.03125;
    }
    for (TileRow &row : qgtRows) {
        row.northSpan = 0;
        row.southSpan = 0;
        const double w = row.widthNm / 8;
        if (w > row.columnSpan * row.widthNm - range || w > -range)
            row.rangeFeet -= w * kFeetPerNm;
    }
    TileRow &top = qgtRows[256];
    // Cleared only now, because the loop above still reads this row's columnSpan.
    top.columnSpan = 0;
    top.northSpan = 0;
    top.southSpan = 0;
}

int CGlobalVar::GetVerticalQgtNumber(double latArcsec) const
{
    // Without this test NaN would move up at every step and come out as tile 0, the southernmost.
    if (std::isnan(latArcsec)) {
        qDebug() << "QNAN detected";
        return -1;
    }
    const double a = std::fabs(latArcsec);
    int i = 128;
    for (int step = 64; step >= 1; step /= 2) {
        const double edge = qgtRows[i].latArcsec;
        if (a == edge)
            break;
        if (a < edge)
            i -= step;
        else
            i += step;
    }
    // Unless it met an edge exactly, the search ends beside the right row, on the edge just below
    // or just above the latitude.
    if (qgtRows[i].latArcsec > a)
        i -= 1;
    // 5062.5 is the edge of row 2 and gives 258, -5062.5 gives 253. Zero counts as north here,
    // unlike in verticalBandIndex.
    return latArcsec >= 0 ? 256 + i : 255 - i;
}

bool CGlobalVar::isAboveVerticalQgt(double latArcsec, int n) const
{
    // Halved in floating point, so the odd numbers count: 257 gives 128.5 and is above 128, 256
    // gives 128 and is not.
    return GetVerticalQgtNumber(latArcsec) * 0.5 > n;
}

int CGlobalVar::horizontalQgtNumber(double lonArcsec) const
{
    // 2531.25 arc-seconds is 1/512 of the circle, half a globe tile column.
    return truncToInt(lonArcsec / 2531.25);
}

int CGlobalVar::horizontalIndexScaled(double value) const
{
    return truncToInt(value / 331776000.0);
}

QString CGlobalVar::tileKeyText(QString key)
{
    bool ok = false;
    uint value = key.toUInt(&ok);
    // Text that is no unsigned decimal number, such as "-1", gives "0 0".
    if (!ok)
        value = 0;
    return QStringLiteral("%1 %2").arg(value >> 16).arg(value & 0xFFFFu);
}
