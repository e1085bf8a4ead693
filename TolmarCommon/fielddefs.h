#ifndef FIELDDEFS_H
#define FIELDDEFS_H

#include <QString>

// The field dictionary: one constant array per database table, one entry per
// column in column order. An entry's index is the column's number in a row of
// "SELECT *" on that table, which is how the row readers take columns apart.
//
// Type letters: 'I' integer, 'C' text (size = width in characters),
// 'D' and 'F' floating point, 'B' blob. Only 'C' columns carry a width, save a
// handful of historical exceptions kept as the databases document them.
struct FieldDef
{
    QString code;   // SQLite column name
    char type;      // 'I', 'C', 'D', 'F' or 'B'
    int size;       // width in characters for 'C', otherwise 0
    QString desc;   // fixed English description, not translated
    int index;      // position in the array = column number of SELECT *
};

constexpr int tableNamesCount = 10;
constexpr int fieldsAPTCount = 50;
constexpr int fieldsRWYCount = 71;
constexpr int fieldsNAVCount = 17;
constexpr int fieldsCOMCount = 12;
constexpr int fieldsILSCount = 14;
constexpr int fieldsWPTCount = 16;
constexpr int fieldsSIDSTARCount = 11;
constexpr int fieldsBDRYCount = 21;
constexpr int fieldsATSROUTECount = 26;
constexpr int fieldsCTYCount = 2;
constexpr int fieldsSTATECount = 4;
constexpr int fieldsLightCount = 8;
constexpr int fieldsMODCount = 13;
constexpr int fieldsTEXTURECount = 4;
constexpr int fieldsPaveCount = 5;

// Not parallel to the arrays below: ten names, "TEX" for the texture table.
extern const QString tableNames[tableNamesCount];

extern const FieldDef fieldsAPT[fieldsAPTCount];           // GEN: airports
extern const FieldDef fieldsRWY[fieldsRWYCount];           // GEN: runways, both ends per row
extern const FieldDef fieldsNAV[fieldsNAVCount];           // GEN: navaids
extern const FieldDef fieldsCOM[fieldsCOMCount];           // GEN: airport frequencies
extern const FieldDef fieldsILS[fieldsILSCount];           // GEN: ILS
extern const FieldDef fieldsWPT[fieldsWPTCount];           // WPT: waypoints
extern const FieldDef fieldsSIDSTAR[fieldsSIDSTARCount];   // ROUTE: SID/STAR points
extern const FieldDef fieldsBDRY[fieldsBDRYCount];         // ROUTE: airspace boundary segments
extern const FieldDef fieldsATSROUTE[fieldsATSROUTECount]; // ROUTE: airway segments
extern const FieldDef fieldsCTY[fieldsCTYCount];           // GEN: countries
extern const FieldDef fieldsSTATE[fieldsSTATECount];       // states (no table in use)
extern const FieldDef fieldsLight[fieldsLightCount];       // TXY: airport light spots
extern const FieldDef fieldsMOD[fieldsMODCount];           // M3D: 3D models
extern const FieldDef fieldsTEXTURE[fieldsTEXTURECount];   // M3D: textures
extern const FieldDef fieldsPave[fieldsPaveCount];         // TXY: airport pavement

#endif
