#ifndef MAPLAYERS_H
#define MAPLAYERS_H

#include <QString>

// The twelve map-layer switches of the tool bar, in tool-bar order.
enum class MapLayer {
    Airports,
    Vor,
    NdbRte,
    NdbTerm,
    WptRte,
    WptTerm,
    WptVfr,
    AtsLow,
    AtsHigh,
    AtsBoth,
    Boundary,
    Dock,
};

constexpr int mapLayerCount = 12;

struct MapLayerDef
{
    MapLayer layer;
    const char *text;       // action text, translated in the MainWindow context
    const char *statusTip;  // same
    const char *icon;       // resource path
    const char *settingKey; // key of the switch in the settings file
};

// The row of a layer; mapLayerDef(i) for i in 0..mapLayerCount-1 walks the
// table in tool-bar order.
const MapLayerDef &mapLayerDef(MapLayer layer);
const MapLayerDef &mapLayerDef(int row);

// The page command that shows (on) or hides a layer; empty for the boundary
// and dock switches, which send nothing.
QString layerCommand(MapLayer layer, bool on);

// The airway layer of a level letter (L, H, B); false when the letter names none.
bool airwayLayerOfLevel(QChar level, MapLayer *layer);

#endif // MAPLAYERS_H
