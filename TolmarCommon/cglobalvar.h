#ifndef CGLOBALVAR_H
#define CGLOBALVAR_H

#include <QDir>
#include <QString>
#include <QStringList>
#include <cstdint>

class SqlMgr;

// One latitude edge of the terrain tile grid and the values derived from it.
// The band table and the QGT table each fill only some fields (see the
// builders); the others stay 0.
struct TileRow
{
    double latDeg = 0;       // edge latitude, degrees from the equator
    double latArcsec = 0;    // latDeg * 3600
    double heightArcsec = 0; // up to the next row's edge
    double heightStep = 0;   // heightArcsec / 32
    double midArcsec = 0;    // halfway to the next edge
    double widthNm = 0;      // east-west length of one column along the edge
    double cosLat = 0;
    double secLat = 0;
    double rangeFeet = 0;
    float widthFeet = 0;
    float rangeNm = 0;
    float auxValue = 0;
    std::uint16_t columnSpan = 0;
    std::uint16_t northSpan = 0;
    std::uint16_t southSpan = 0;
};

// The configuration root of the data layer: where the simulator, the work
// folder and the databases are, the name of each kind's database (which is
// also its QSqlDatabase connection name), the shared SqlMgr and the tile
// tables.
//
// The program's settings singleton derives from it; it uses dirWork (loaded
// from and saved to its settings file), dirTolmar (set by the main window
// before init), the db* names, sqlMgr, and overrides loadSettings and
// saveSettings. Everything else is used as the base class provides it.
//
// On its own (tests, tools) it is constructed, given the simulator directory
// and started with init(simulatorDir).
class CGlobalVar
{
public:
    CGlobalVar();
    virtual ~CGlobalVar();
    CGlobalVar(const CGlobalVar &) = delete;
    CGlobalVar &operator=(const CGlobalVar &) = delete;

    // Settings file hooks of the derived singleton; nothing here.
    virtual void saveSettings();
    virtual void loadSettings();

    // The data layer's start-up, run once by the main window after it has
    // set dirTolmar to the (absolute) simulator directory: reads the SQL
    // directories from "<dirTolmar>/system/Arvandel.ini", finds, opens and
    // version-checks the databases (a wrong version ends the process), then
    // builds the tile tables. Always returns true.
    bool init();
    // Same, after setting dirTolmar to simulatorDir.
    bool init(const QString &simulatorDir);

    // The seven SQL directories from the simulator's ini, group SQL; a
    // relative value (default "../../SQL") is taken from dirTolmar.
    void initDBPath();
    // Discovery in the six directories GEN..ROUTE; fills dbGEN..dbROUTE.
    bool initDB();

    // Degree-minute-second text of a position in arc-seconds:
    // "DD MM' SS.SS\" N" (latitude) and "DDD MM' SS.SS\" E" (longitude,
    // folded into (-648000, 648000] first); without the seconds mark when
    // secondsMark is false. Seconds that round to 60.00 carry into the
    // minutes, and minutes into the degrees.
    QString formatLatitude(double latArcsec, bool secondsMark) const;
    QString formatLongitude(double lonArcsec, bool secondsMark) const;

    // Terrain tiles. The tables must be built (init) before any lookup.
    void buildLatitudeBands();
    void buildQgtRows(float rangeNm);
    int bandSpanSouth(std::int16_t band) const;
    int bandSpanNorth(std::int16_t band) const;
    // 0..255 from south to north; 127 holds the equator.
    int verticalBandIndex(double latArcsec) const;
    // band number + 65536 * column (5062.5 arc-seconds per column, low 8 bits).
    int globeTileKey(double latArcsec, double lonArcsec) const;
    // 0..511 from south to north; the equator counts as 256. NaN gives -1.
    int GetVerticalQgtNumber(double latArcsec) const;
    bool isAboveVerticalQgt(double latArcsec, int n) const;
    int horizontalQgtNumber(double lonArcsec) const;
    int horizontalIndexScaled(double value) const;
    // "column band" of a tile key written in decimal ("8388735" -> "128 127").
    static QString tileKeyText(QString key);

    SqlMgr *sqlMgr; // owned, shared by everything that uses this root

    // Database file names = connection names; empty when none was found.
    QString dbGEN;
    QString dbM3D;
    QString dbOBJ;
    QString dbTXY;
    QString dbWPT;
    QString dbROUTE;
    QString dbOSM; // set by the CSV import of an OSM file, never by init
    // One line per kind initDB found no file for ("GEN : ..."), saying where
    // it looked or what stands in the file's place; a file it refused was
    // named by its own box.
    QStringList missingKinds;

    QDir dirTolmar; // the simulator's installation directory
    QDir dirWork;   // the user's work directory (settings file)
    QDir dirGENDB;
    QDir dirM3DDB;
    QDir dirOBJDB;
    QDir dirTXYDB;
    QDir dirWPTDB;
    QDir dirRTEDB;
    QDir dirOSMDB;

    static constexpr int bandRowCount = 129;
    static constexpr int qgtRowCount = 257;
    TileRow latitudeBands[bandRowCount];
    TileRow qgtRows[qgtRowCount];
};

#endif // CGLOBALVAR_H
