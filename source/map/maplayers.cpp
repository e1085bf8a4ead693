/*
 * Holds the fixed table behind the tool bar's map switches and translates a switch and its state
 * into the script command for the page. The table is reached by layer or by row number, and both
 * lead to the same entry because rows stand in enum order. Marker layers are shown or hidden
 * through a manager object on the page, airway layers through one function that takes the level
 * letter.
 */
#include "maplayers.h"

#include <QCoreApplication>

namespace {

// Rows must stay in the order of the MapLayer enum, since its value is the index here.
// QT_TRANSLATE_NOOP only marks the texts for extraction; they still have to be translated in the
// "MainWindow" context when used. Renaming a settings key would make a saved switch unreadable
// under its new name.
const MapLayerDef kLayers[mapLayerCount] = {
    {MapLayer::Airports, QT_TRANSLATE_NOOP("MainWindow", "Aéroport"), QT_TRANSLATE_NOOP("MainWindow", "Affiche les aéroports"),
     ":/icon/images/Img08.bmp", "view/showAirport"},
    {MapLayer::Vor, QT_TRANSLATE_NOOP("MainWindow", "VOR"), QT_TRANSLATE_NOOP("MainWindow", "Affiche les VOR"),
     ":/icon/images/Img05.bmp", "view/showVor"},
    {MapLayer::NdbRte, QT_TRANSLATE_NOOP("MainWindow", "NDB Rte"), QT_TRANSLATE_NOOP("MainWindow", "Affiche les NDB en route"),
     ":/icon/images/Img06.bmp", "view/showNdbRte"},
    {MapLayer::NdbTerm, QT_TRANSLATE_NOOP("MainWindow", "NDB Ter"), QT_TRANSLATE_NOOP("MainWindow", "Affiche les NDB terminaux"),
     ":/icon/images/Img06.bmp", "view/showNdbTerm"},
    {MapLayer::WptRte, QT_TRANSLATE_NOOP("MainWindow", "Waypoint en route"),
     QT_TRANSLATE_NOOP("MainWindow", "Affiche les points de report en route"), ":/icon/images/Img12.bmp", "view/showWaypointRte"},
    {MapLayer::WptTerm, QT_TRANSLATE_NOOP("MainWindow", "Waypoint terminaux"),
     QT_TRANSLATE_NOOP("MainWindow", "Affiche les points de report terminaux"), ":/icon/images/Img13.bmp", "view/showWaypointTerm"},
    {MapLayer::WptVfr, QT_TRANSLATE_NOOP("MainWindow", "Waypoint VFR"),
     QT_TRANSLATE_NOOP("MainWindow", "Affiche les points de report VFR"), ":/icon/images/Img33.bmp", "view/showWaypointVfr"},
    {MapLayer::AtsLow, QT_TRANSLATE_NOOP("MainWindow", "ATS Low"),
     QT_TRANSLATE_NOOP("MainWindow", "Affiche les routes basse altitude"), ":/icon/images/Img36.bmp", "view/showATSL"},
    {MapLayer::AtsHigh, QT_TRANSLATE_NOOP("MainWindow", "ATS High"),
     QT_TRANSLATE_NOOP("MainWindow", "Affiche les routes haute altitude"), ":/icon/images/Img37.bmp", "view/showATSH"},
    {MapLayer::AtsBoth, QT_TRANSLATE_NOOP("MainWindow", "ATS High/Low"), QT_TRANSLATE_NOOP("MainWindow", "Affiche les routes mixtes"),
     ":/icon/images/Img38.bmp", "view/showATSB"},
    {MapLayer::Boundary, QT_TRANSLATE_NOOP("MainWindow", "Zone de contôle"),
     QT_TRANSLATE_NOOP("MainWindow", "Affiche les zones de contrôle"), ":/icon/images/Img27.bmp", "view/showBoundary"},
    {MapLayer::Dock, QT_TRANSLATE_NOOP("MainWindow", "Plein écran"), QT_TRANSLATE_NOOP("MainWindow", "Mode plein écran"),
     ":/icon/images/Img09.bmp", "view/showDock"},
};

// "VORMgr" and "listVOR" give "VORMgr.addMarkers(listVOR)" when on and "VORMgr.clearMarkers()"
// when off. The names must match objects of the page script. No semicolon is added, so a caller
// joining commands supplies it.
QString markerCommand(const char *manager, const char *list, bool on)
{
    return on ? QStringLiteral("%1.addMarkers(%2)").arg(QLatin1String(manager), QLatin1String(list))
              : QStringLiteral("%1.clearMarkers()").arg(QLatin1String(manager));
}

// Level 'L' switched on gives "showATS('L',1)", switched off "showATS('L',0)".
QString airwayCommand(char level, bool on)
{
    return QStringLiteral("showATS('%1',%2)").arg(QLatin1Char(level)).arg(on ? 1 : 0);
}

} // namespace

const MapLayerDef &mapLayerDef(MapLayer layer)
{
    return kLayers[static_cast<int>(layer)];
}

const MapLayerDef &mapLayerDef(int row)
{
    // The row is not checked; it must lie between 0 and mapLayerCount - 1.
    return kLayers[row];
}

QString layerCommand(MapLayer layer, bool on)
{
    // Without a default branch, a compiler can warn when a new layer is not handled here.
    switch (layer) {
    case MapLayer::Airports: return markerCommand("ArptMgr", "listApt", on);
    case MapLayer::Vor: return markerCommand("VORMgr", "listVOR", on);
    case MapLayer::NdbRte: return markerCommand("NDBRteMgr", "listNDBRte", on);
    case MapLayer::NdbTerm: return markerCommand("NDBTermMgr", "listNDBTerm", on);
    case MapLayer::WptRte: return markerCommand("WPTRteMgr", "listWptRte", on);
    case MapLayer::WptTerm: return markerCommand("WPTTermMgr", "listWptTerm", on);
    case MapLayer::WptVfr: return markerCommand("WPTVfrMgr", "listWptVfr", on);
    case MapLayer::AtsLow: return airwayCommand('L', on);
    case MapLayer::AtsHigh: return airwayCommand('H', on);
    case MapLayer::AtsBoth: return airwayCommand('B', on);
    case MapLayer::Boundary:
    case MapLayer::Dock: break;
    }
    return QString();
}

// Writes *layer only when it returns true, so it must not be read after false. Letters are
// case-sensitive: 'l' names no layer, and neither does a null character.
bool airwayLayerOfLevel(QChar level, MapLayer *layer)
{
    switch (level.unicode()) {
    case 'L': *layer = MapLayer::AtsLow; return true;
    case 'H': *layer = MapLayer::AtsHigh; return true;
    case 'B': *layer = MapLayer::AtsBoth; return true;
    default: return false;
    }
}
