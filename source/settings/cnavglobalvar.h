#ifndef CNAVGLOBALVAR_H
#define CNAVGLOBALVAR_H

#include <QPointF>
#include <QString>

#include "cglobalvar.h"

class CFlightPlan;

// The one configuration object of the program: the data layer's root plus what the window
// keeps between runs (map layers, centre and zoom, route country, trace period, work
// directory). The settings file "brisanel.ini" of the current directory is read when the
// object is made and written when it is released.
class CNavGlobalVar : public CGlobalVar
{
public:
    // Made, and the settings file read, on the first call.
    static CNavGlobalVar *instance();
    // Saves the settings file and forgets the object; nothing when there is none.
    static void release();

    void saveSettings() override;
    void loadSettings() override;

    // The work directory as the user gave it. Qt reads an empty QDir path as ".", so the text
    // is kept beside dirWork: an empty one means "not chosen" and is saved as empty.
    void setWorkDirectory(const QString &path);
    QString workDirectoryPath() const { return m_workDirText; }
    // True when a directory was given and it exists.
    bool workDirectoryExists() const;

    CFlightPlan *m_flightPlan = nullptr; // not owned
    double m_zoom = 0;
    QPointF m_mapCenter;                 // degrees: x longitude, y latitude
    bool m_showAirport = true;
    bool m_showVor = true;
    bool m_showNdbRte = true;
    bool m_showNdbTerm = true;
    bool m_showWaypointRte = true;
    bool m_showWaypointTerm = true;
    bool m_showWaypointVfr = true;
    bool m_showATSH = true;
    bool m_showATSL = true;
    bool m_showATSB = true;
    bool m_showBoundary = true;
    bool m_showDock = true;
    QString m_route;
    int m_traceInterval = 0;             // milliseconds

    static const QString settingsFileName;

private:
    QString m_workDirText;

    CNavGlobalVar();
    ~CNavGlobalVar() override;
    CNavGlobalVar(const CNavGlobalVar &) = delete;
    CNavGlobalVar &operator=(const CNavGlobalVar &) = delete;

    // Not through the virtual table: they run from the constructor and the destructor.
    void readSettingsFile();
    void writeSettingsFile();

    static CNavGlobalVar *s_instance;
};

#endif // CNAVGLOBALVAR_H
