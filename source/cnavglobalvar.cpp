/*
 * Holds the program-wide settings in one shared object and keeps them in an INI file. The first
 * call of instance() creates the object, whose constructor reads the file; release() deletes it,
 * and the destructor writes the file back. loadSettings and saveSettings do the same two steps on
 * demand. The file name is relative, so the file belongs to the current directory of the process.
 */
#include "cnavglobalvar.h"

#include <QFileInfo>
#include <QSettings>

const QString CNavGlobalVar::settingsFileName = QStringLiteral("brisanel.ini");
CNavGlobalVar *CNavGlobalVar::s_instance = nullptr;

namespace {

// Key and member of each layer switch, in the order of the settings file.
struct LayerKey
{
    const char *key;
    bool CNavGlobalVar::*flag;
};

// Reading and writing both loop over this table, so a switch added here is loaded and saved
// without further code.
const LayerKey layerKeys[] = {
    {"view/showAirport", &CNavGlobalVar::m_showAirport},
    {"view/showVor", &CNavGlobalVar::m_showVor},
    {"view/showNdbRte", &CNavGlobalVar::m_showNdbRte},
    {"view/showNdbTerm", &CNavGlobalVar::m_showNdbTerm},
    {"view/showWaypointRte", &CNavGlobalVar::m_showWaypointRte},
    {"view/showWaypointTerm", &CNavGlobalVar::m_showWaypointTerm},
    {"view/showWaypointVfr", &CNavGlobalVar::m_showWaypointVfr},
    {"view/showATSH", &CNavGlobalVar::m_showATSH},
    {"view/showATSL", &CNavGlobalVar::m_showATSL},
    {"view/showATSB", &CNavGlobalVar::m_showATSB},
    {"view/showBoundary", &CNavGlobalVar::m_showBoundary},
    {"view/showDock", &CNavGlobalVar::m_showDock},
};

} // namespace

CNavGlobalVar::CNavGlobalVar()
    : m_mapCenter(0, 0)
{
    readSettingsFile();
}

CNavGlobalVar::~CNavGlobalVar()
{
    writeSettingsFile();
}

CNavGlobalVar *CNavGlobalVar::instance()
{
    if (!s_instance)
        s_instance = new CNavGlobalVar;
    return s_instance;
}

// Pointers taken from instance() earlier are invalid after this. A later instance() builds a new
// object from the file just written.
void CNavGlobalVar::release()
{
    delete s_instance;
    s_instance = nullptr;
}

void CNavGlobalVar::loadSettings()
{
    readSettingsFile();
}

void CNavGlobalVar::saveSettings()
{
    writeSettingsFile();
}

void CNavGlobalVar::setWorkDirectory(const QString &path)
{
    // The text is kept beside the QDir because an empty path means "not set" here, whereas a QDir
    // takes it as the current directory.
    m_workDirText = path;
    dirWork.setPath(path);
}

bool CNavGlobalVar::workDirectoryExists() const
{
    return !m_workDirText.isEmpty() && QFileInfo(m_workDirText).isDir();
}

void CNavGlobalVar::readSettingsFile()
{
    QSettings settings(settingsFileName, QSettings::IniFormat);
    // A switch missing from the file counts as on, so a first run shows all these layers.
    for (const LayerKey &layer : layerKeys)
        this->*layer.flag = settings.value(QLatin1String(layer.key), true).toBool();
    m_zoom = settings.value(QStringLiteral("view/zoom"), 6).toDouble();
    m_mapCenter = settings.value(QStringLiteral("view/mapCenter"), QPointF(2.0, 49.0)).toPointF();
    m_route = settings.value(QStringLiteral("view/route"), QStringLiteral("FR")).toString();
    // The key is spelled the same way in writeSettingsFile; changing one side alone would bring
    // back the default of 2 at each load.
    m_traceInterval = settings.value(QStringLiteral("trace/intervale"), 2).toInt();
    setWorkDirectory(settings.value(QStringLiteral("directory/dirWork"), QString()).toString());
}

void CNavGlobalVar::writeSettingsFile()
{
    QSettings settings(settingsFileName, QSettings::IniFormat);
    for (const LayerKey &layer : layerKeys)
        settings.setValue(QLatin1String(layer.key), this->*layer.flag);
    settings.setValue(QStringLiteral("view/zoom"), m_zoom);
    settings.setValue(QStringLiteral("view/mapCenter"), m_mapCenter);
    settings.setValue(QStringLiteral("directory/dirWork"), m_workDirText);
    settings.setValue(QStringLiteral("view/route"), m_route);
    settings.setValue(QStringLiteral("trace/intervale"), m_traceInterval);
    settings.sync();
}
