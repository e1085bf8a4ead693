#ifndef DEMOWRITER_H
#define DEMOWRITER_H

#include <QString>

struct DemoData;

// Writes a demo simulator installation into simDir:
//
//   Arvandel.exe                 placeholder, written last: its presence
//                                means the directory is complete
//   system/Arvandel.ini          [SQL] GENDB..RTEDB = SQL, OSMDB = SQL/OSM
//   SQL/GEN.db WPT.db ROUTE.db M3D.db OBJ.db TXY.db
//   SQL/OSM/                     empty
//   Aircraft/                    the demo aircraft archives
//   Flightplan/ "Saved Simulations"/
//   Tools/Brisanel/              the program's working directory
//
// A directory that already holds Arvandel.exe is refused unless overwrite is
// set; then the ini and the six databases are made anew and everything else
// (flight plans, situations, aircraft, the program's own files) is kept.
// A run that stopped half-way left no Arvandel.exe and is simply redone.
class DemoWriter
{
public:
    DemoWriter(const QString &simDir, const DemoData &data);

    bool write(bool overwrite);
    QString errorText() const { return m_error; }

private:
    bool makeFolders();
    bool writeIni();
    bool writeDatabases();
    bool writeGeneral(const QString &path);
    bool writeWaypoints(const QString &path);
    bool writeRoutes(const QString &path);
    bool writeAircraft();
    bool writeExecutable();
    bool fail(const QString &what);

    QString m_simDir;
    const DemoData &m_data;
    QString m_error;
};

#endif
