#ifndef MAPDATA_H
#define MAPDATA_H

#include <QString>

#include "maplayers.h"

class CGlobalVar;

// Which map layers the tool bar shows; all on unless set.
class LayerStates
{
public:
    LayerStates();
    bool isOn(MapLayer layer) const { return m_on[static_cast<int>(layer)]; }
    void set(MapLayer layer, bool on) { m_on[static_cast<int>(layer)] = on; }

private:
    bool m_on[mapLayerCount];
};

// One kind of database markers as one script for the page.
struct MarkerScript
{
    // False when the kind is skipped: its statement failed or found no row.
    // Nothing is then sent and no count is written.
    bool loaded = false;
    QString script;
    int count = 0; // marker (or airway point) commands in script
};

// The country whose markers are put on the map.
extern const QString kMapCountry;

// Builders of the marker scripts sent once the map page has loaded. Each reads
// its table on the connection named in config (dbGEN, dbWPT, dbROUTE), keeps
// the rows of kMapCountry (or the given country) whose position names a place, and
// ends with the kind's closing call and the commands of its layers as the tool
// bar stands. The airport and navaid selects report their own failure through
// config's SqlMgr; the waypoint and airway statements fail silently.
MarkerScript airportMarkersScript(CGlobalVar &config, const LayerStates &layers);
MarkerScript navaidMarkersScript(CGlobalVar &config, const LayerStates &layers);
MarkerScript waypointMarkersScript(CGlobalVar &config, const LayerStates &layers);

// Airways with a navaid in country: segments in airway and sequence order, one
// addATS per run of joined segments of one airway and level, one addToATS per
// point; count is the number of points. Segments of a level other than L, H
// or B belong to no layer and are left out.
MarkerScript airwaysScript(CGlobalVar &config, const QString &country, const LayerStates &layers);

#endif // MAPDATA_H
