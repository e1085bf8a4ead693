// Brisanel map page: a Leaflet map drawn offline from country outlines, driven by the
// program's scripts and calling the program back through the "mainWindow" object.
// The page's engine is an old WebKit: ES5 only.

// ---------------------------------------------------------------------------
// Texts of the page; each HTML file gives its own set before this script runs.
var brisanelTexts = window.brisanelTexts || {};
(function (t) {
    var defaults = {
        newWpt: 'New waypoint here', newNav: 'New navaid here',
        userPoint: 'Add a user point to the flight plan', startHere: 'Start position here',
        addToFp: 'Add to the flight plan', modify: 'Modify', remove: 'Delete',
        airways: 'Airways through this point', runways: 'Show the runways',
        delSidStar: 'Delete all SID/STAR', cursor: 'Cursor', userPointPrefix: 'WP',
        noOutlines: 'Country outlines missing'
    };
    for (var k in defaults) {
        if (!t.hasOwnProperty(k)) { t[k] = defaults[k]; }
    }
})(brisanelTexts);

// ---------------------------------------------------------------------------
// The part of the Google Maps API that the program's scripts use.
var google = { maps: {} };

google.maps.LatLng = function (lat, lng) {
    lat = Number(lat);
    lng = Number(lng);
    this._lat = lat > 90 ? 90 : (lat < -90 ? -90 : lat);
    this._lng = brisanelWrapLng(lng);
};
google.maps.LatLng.prototype.lat = function () { return this._lat; };
google.maps.LatLng.prototype.lng = function () { return this._lng; };
google.maps.LatLng.prototype.toString = function () { return '(' + this._lat + ', ' + this._lng + ')'; };

// Longitudes into (-180, 180]; a value already inside is returned untouched so that it
// reads back exactly.
function brisanelWrapLng(lng) {
    if (!isFinite(lng) || (lng > -180 && lng <= 180)) { return lng; }
    lng = lng % 360;
    if (lng <= -180) { lng += 360; }
    if (lng > 180) { lng -= 360; }
    return lng;
}

// ---------------------------------------------------------------------------
// The calls into the program. Each is guarded so the page also runs on its own.
var brisanelProgram = {
    doCenter: function (lat, lng) { if (window.mainWindow && mainWindow.doCenter) { mainWindow.doCenter(lat, lng); } },
    doZoom: function (zoom) { if (window.mainWindow && mainWindow.doZoom) { mainWindow.doZoom(zoom); } },
    doData: function (text) { if (window.mainWindow && mainWindow.doData) { mainWindow.doData(text); } },
    doSomething: function (text) { if (window.mainWindow && mainWindow.doSomething) { mainWindow.doSomething(text); } },
    doMoveSIT: function (lat, lng) { if (window.mainWindow && mainWindow.doMoveSIT) { mainWindow.doMoveSIT(lat, lng); } },
    doViewRwy: function (title) { if (window.mainWindow && mainWindow.doViewRwy) { mainWindow.doViewRwy(title); } },
    sAddAptToFp: function (title) { if (window.mainWindow && mainWindow.sAddAptToFp) { mainWindow.sAddAptToFp(title); } },
    sAddNavToFp: function (title) { if (window.mainWindow && mainWindow.sAddNavToFp) { mainWindow.sAddNavToFp(title); } },
    sAddWptToFp: function (title) { if (window.mainWindow && mainWindow.sAddWptToFp) { mainWindow.sAddWptToFp(title); } },
    sAddNewWptToFp: function (prefix, lat, lng) { if (window.mainWindow && mainWindow.sAddNewWptToFp) { mainWindow.sAddNewWptToFp(prefix, lat, lng); } },
    sAddSitToFp: function (lat, lng) { if (window.mainWindow && mainWindow.sAddSitToFp) { mainWindow.sAddSitToFp(lat, lng); } },
    sAddWptToDB: function (title, lat, lng) { if (window.mainWindow && mainWindow.sAddWptToDB) { mainWindow.sAddWptToDB(title, lat, lng); } },
    sAddNavToDB: function (title, lat, lng) { if (window.mainWindow && mainWindow.sAddNavToDB) { mainWindow.sAddNavToDB(title, lat, lng); } },
    sDelNavFromDB: function (title) { if (window.mainWindow && mainWindow.sDelNavFromDB) { mainWindow.sDelNavFromDB(title); } },
    sDelWptFromDB: function (title) { if (window.mainWindow && mainWindow.sDelWptFromDB) { mainWindow.sDelWptFromDB(title); } },
    sATS: function (wptName, navName) { if (window.mainWindow && mainWindow.sATS) { mainWindow.sATS(wptName, navName); } },
    delAllSIDSTAR: function (aptKey) { if (window.mainWindow && mainWindow.delAllSIDSTAR) { mainWindow.delAllSIDSTAR(aptKey); } }
};

// ---------------------------------------------------------------------------
// Helpers.
function brisanelEscapeHtml(text) {
    return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function brisanelToLeaflet(latLng) {
    if (!latLng || typeof latLng.lat !== 'function') { return null; }
    var lat = latLng.lat(), lng = latLng.lng();
    if (!isFinite(lat) || !isFinite(lng)) { return null; }
    return L.latLng(lat, lng);
}

// "N 48°30.00' W 002°15.00'" for the status bar.
function brisanelFormatPosition(lat, lng) {
    function part(value, pos, neg, width) {
        var hemi = value >= 0 ? pos : neg;
        value = Math.abs(value);
        var deg = Math.floor(value);
        var min = (value - deg) * 60;
        if (min >= 59.995) { deg += 1; min = 0; }
        var d = String(deg);
        while (d.length < width) { d = '0' + d; }
        var m = min.toFixed(2);
        if (min < 10) { m = '0' + m; }
        return hemi + ' ' + d + '\u00b0' + m + "'";
    }
    return part(lat, 'N', 'S', 2) + ' ' + part(brisanelWrapLng(lng), 'E', 'W', 3);
}

// ---------------------------------------------------------------------------
// The Leaflet map. The global "map" below is the object the program talks to.
var brisanelLeaflet = L.map('mapCanvas', {
    preferCanvas: true,
    center: [46.6, 2.4],
    zoom: 6,
    minZoom: 2,
    maxZoom: 18,
    worldCopyJump: false,
    fadeAnimation: false,
    attributionControl: true
});
brisanelLeaflet.attributionControl.setPrefix('Leaflet');
brisanelLeaflet.attributionControl.addAttribution('Natural Earth');

(function () {
    // Panes from bottom to top; each marker kind draws on a canvas of its own.
    // Database markers share one canvas: a canvas only hit-tests its own layers, and the
    // topmost one takes every mouse event. The drawings without interaction let events through.
    var panes = [['countries', 250, false], ['airways', 380, false], ['runways', 390, false],
                 ['markers', 400, true], ['procedure', 420, false], ['plan', 430, false], ['aircraft', 640, true]];
    for (var i = 0; i < panes.length; i++) {
        var pane = brisanelLeaflet.createPane(panes[i][0]);
        pane.style.zIndex = panes[i][1];
        if (!panes[i][2]) { pane.style.pointerEvents = 'none'; }
    }
})();

// The outlines are spherical: a ring that crosses the antimeridian jumps from 180 to -180,
// which a flat map draws as a band across the world. Make each ring continuous, then bring
// it back over the main world.
function brisanelUnwrapRing(ring) {
    var shift = 0, west = Infinity, east = -Infinity, i;
    for (i = 0; i < ring.length; i++) {
        if (i > 0) {
            var step = ring[i][0] + shift - ring[i - 1][0];
            if (step > 180) { shift -= 360; } else if (step < -180) { shift += 360; }
        }
        ring[i][0] += shift;
        if (ring[i][0] < west) { west = ring[i][0]; }
        if (ring[i][0] > east) { east = ring[i][0]; }
    }
    var middle = (west + east) / 2, back = middle > 180 ? -360 : (middle < -180 ? 360 : 0);
    if (back) {
        for (i = 0; i < ring.length; i++) { ring[i][0] += back; }
    }
}

var brisanelCountryCount = 0;
(function drawCountries() {
    if (typeof brisanelCountries === 'undefined' || typeof topojson === 'undefined') {
        brisanelProgram.doSomething(brisanelTexts.noOutlines);
        return;
    }
    var features = topojson.feature(brisanelCountries, brisanelCountries.objects.countries);
    brisanelCountryCount = features.features.length;
    for (var i = 0; i < features.features.length; i++) {
        var geometry = features.features[i].geometry;
        if (!geometry) { continue; }
        var polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : (geometry.type === 'MultiPolygon' ? geometry.coordinates : []);
        for (var j = 0; j < polygons.length; j++) {
            for (var k = 0; k < polygons[j].length; k++) { brisanelUnwrapRing(polygons[j][k]); }
        }
    }
    L.geoJSON(features, {
        pane: 'countries',
        renderer: L.canvas({ pane: 'countries' }),
        interactive: false,
        style: function (feature) {
            var france = feature.properties && feature.properties.name === 'France';
            return { color: '#8c826b', weight: 0.8, fillColor: france ? '#f6edd0' : '#e6e1d1', fillOpacity: 1 };
        }
    }).addTo(brisanelLeaflet);
})();

// A new centre within the view moves the map by whole pixels, without setting the whole view
// anew: each centring of the live trace then costs a pan, not a redraw from scratch. A jump
// further away, and every zoom, sets the view anew (reset). Either way the centre read back is
// the one set: after a pan the map's own centre is off by a fraction of a pixel, so the centre
// set is kept for as long as the view stays where that pan left it.
var brisanelSetCentre = null;
// Each canvas of the page is drawn beyond the view by a tenth of its size or more on each side
// (Leaflet's padding, 0.1 by default; the markers' canvas has 0.2): a pan by less than that
// shows what is drawn already.
var BRISANEL_CANVAS_SLACK = 0.1;
var brisanelPanDrift = L.point(0, 0);
function brisanelViewState() {
    var m = brisanelLeaflet, corner = m.containerPointToLayerPoint([0, 0]), origin = m.getPixelOrigin(), size = m.getSize();
    return [corner.x, corner.y, origin.x, origin.y, size.x, size.y, m.getZoom()].join(',');
}
function brisanelCentre() {
    var kept = brisanelSetCentre;
    return kept && kept.view === brisanelViewState() ? kept.at : brisanelLeaflet.getCenter();
}
var map = {
    setCenter: function (latLng) {
        var c = brisanelToLeaflet(latLng);
        if (!c) { return; }
        var m = brisanelLeaflet, size = m.getSize();
        var offset = m.latLngToContainerPoint(c).subtract(size.divideBy(2));
        brisanelSetCentre = null;
        if (size.x > 0 && size.y > 0 && Math.abs(offset.x) <= size.x / 2 && Math.abs(offset.y) <= size.y / 2) {
            var step = offset.round();
            if (step.x || step.y) {
                // What panBy does without animation, with the centre kept before the move is
                // reported, and the end of the move (which redraws every canvas) only once the
                // pans since the last redraw reach beyond what the canvases hold already.
                m.fire('movestart');
                m._rawPanBy(step);
                brisanelSetCentre = { at: c, view: brisanelViewState() };
                brisanelPanDrift = brisanelPanDrift.add(step);
                m.fire('move');
                if (Math.abs(brisanelPanDrift.x) > size.x * BRISANEL_CANVAS_SLACK - 1 ||
                    Math.abs(brisanelPanDrift.y) > size.y * BRISANEL_CANVAS_SLACK - 1) {
                    m.fire('moveend');
                } else {
                    brisanelReportView();
                }
            } else {
                // Not a pixel to move: nothing to redraw, only the centre to report.
                brisanelSetCentre = { at: c, view: brisanelViewState() };
                brisanelReportView();
            }
            return;
        }
        m.setView(c, m.getZoom(), { reset: true });
    },
    setZoom: function (zoom) {
        zoom = Number(zoom);
        if (isFinite(zoom)) { brisanelLeaflet.setView(brisanelCentre(), Math.round(zoom), { reset: true }); }
    },
    getCenter: function () {
        var c = brisanelCentre();
        return new google.maps.LatLng(c.lat, c.lng);
    },
    getZoom: function () { return brisanelLeaflet.getZoom(); }
};

// Every move ends here, zooms included; a view set again unchanged is reported too.
function brisanelReportView() {
    var c = brisanelCentre();
    brisanelProgram.doCenter(c.lat, brisanelWrapLng(c.lng));
    brisanelProgram.doZoom(brisanelLeaflet.getZoom());
}
brisanelLeaflet.on('moveend', brisanelReportView);
brisanelLeaflet.on('moveend', function () { brisanelPanDrift = L.point(0, 0); });
brisanelLeaflet.on('mousemove', function (e) {
    brisanelProgram.doData(brisanelTexts.cursor + ' ' + brisanelFormatPosition(e.latlng.lat, e.latlng.lng));
});

// ---------------------------------------------------------------------------
// The canvas of the database markers. Stamping a ready-drawn sprite is several times faster
// in this engine than filling and stroking a path per marker, and a marker of a hidden
// manager is skipped, so a layer switches on or off with one redraw instead of thousands
// of layer removals. Identifiers are placed after the symbols, in one pass over the
// markers just drawn.
var BrisanelCanvas = L.Canvas.extend({
    _updateCircle: function (layer) {
        var symbol = layer.brisanelSymbol;
        if (!symbol) { L.Canvas.prototype._updateCircle.call(this, layer); return; }
        if (!this._drawing || layer._empty() || !layer.brisanelMgr.shown || this._brisanelZoom < layer.options.firstZoom) {
            return;
        }
        var sprite = symbol[this._brisanelScale], p = layer._point;
        var x = Math.round(p.x) - sprite.brisanelHalf, y = Math.round(p.y) - sprite.brisanelHalf;
        if (sprite.brisanelSize === sprite.width) {
            this._ctx.drawImage(sprite, x, y);
        } else {
            this._ctx.drawImage(sprite, x, y, sprite.brisanelSize, sprite.brisanelSize);
        }
        this.brisanelSymbols[layer.options.family] = (this.brisanelSymbols[layer.options.family] || 0) + 1;
        if (this._brisanelDrawn) { this._brisanelDrawn.push(layer); }
    },
    _draw: function () {
        var zoom = this._brisanelZoom = this._map ? this._map.getZoom() : 0;
        this._brisanelScale = zoom < BRISANEL_FULL_SIZE_ZOOM ? 0 : 1;
        this.brisanelSymbols = {};
        this._brisanelDrawn = brisanelLabelsOn && zoom >= BRISANEL_FIRST_LABEL_ZOOM ? [] : null;
        L.Canvas.prototype._draw.call(this);
        this.brisanelLabels = this._brisanelDrawn ? brisanelPlaceLabels(this._ctx, this._brisanelDrawn, zoom) : [];
        this._brisanelDrawn = null;
    },
    redrawAll: function () {
        if (this._map && !this._redrawRequest) { this._redrawRequest = L.Util.requestAnimFrame(this._redraw, this); }
    },
    // A label reaches beyond its marker's bounds, where a partial redraw would cut it: every
    // redraw is a whole one.
    _redraw: function () {
        this._redrawBounds = null;
        L.Canvas.prototype._redraw.call(this);
    }
});
var brisanelMarkerRenderer = new BrisanelCanvas({ pane: 'markers', padding: 0.2 });

// Marker managers: one layer group per manager on the shared canvas, with one tooltip (the
// title) and one pop-up (the information text) per group, so thousands of markers stay light.
// The groups stay on the map; clearMarkers hides, addMarkers shows.
function BrisanelManager(name, kind) {
    this.name = name;
    this.kind = kind;
    this.pane = 'markers';
    this.renderer = brisanelMarkerRenderer;
    this.group = L.featureGroup();
    this.shown = false;
    this.group.bindTooltip(brisanelHoverText, { direction: 'top', offset: [0, -7], className: 'brisanel-title' });
    this.group.bindPopup(function (layer) { return layer.options.info; }, { className: 'brisanel-info' });
    var self = this;
    this.group.on('contextmenu', function (e) { brisanelMenu.openForMarker(self.kind, e.layer, e.containerPoint); });
    this.group.addTo(brisanelLeaflet);
}
// Airports are drawn over navaids and waypoints, whatever the order they come in.
BrisanelManager.prototype.add = function (marker) {
    this.group.addLayer(marker);
    if (this.kind === 'apt') { marker.bringToFront(); } else { marker.bringToBack(); }
};
BrisanelManager.prototype.addMarkers = function (list) {
    if (list) {
        for (var i = 0; i < list.length; i++) {
            if (!this.group.hasLayer(list[i])) { this.add(list[i]); }
        }
    }
    if (!this.shown) {
        this.shown = true;
        this.renderer.redrawAll();
    }
};
BrisanelManager.prototype.clearMarkers = function () {
    if (this.shown) {
        this.shown = false;
        this.group.closeTooltip();
        this.group.closePopup();
        this.renderer.redrawAll();
    }
};
BrisanelManager.prototype.remove = function (marker) {
    if (this.group.hasLayer(marker)) { this.group.removeLayer(marker); }
};
// The markers shown by this manager.
BrisanelManager.prototype.count = function () { return this.shown ? this.group.getLayers().length : 0; };

var ArptMgr = new BrisanelManager('ArptMgr', 'apt');
var VORMgr = new BrisanelManager('VORMgr', 'nav');
var NDBRteMgr = new BrisanelManager('NDBRteMgr', 'nav');
var NDBTermMgr = new BrisanelManager('NDBTermMgr', 'nav');
var WPTRteMgr = new BrisanelManager('WPTRteMgr', 'wpt');
var WPTTermMgr = new BrisanelManager('WPTTermMgr', 'wpt');
var WPTVfrMgr = new BrisanelManager('WPTVfrMgr', 'wpt');

var listApt = [];
var listVOR = [];
var listNDBRte = [];
var listNDBTerm = [];
var listWptRte = [];
var listWptTerm = [];
var listWptVfr = [];

// The marker the user asked to delete; delNavaid/delWaypoint remove it.
var theLast = null;
// The marker whose editor is open; its replacement takes its place.
var brisanelEdited = null;

// Usage codes shared by navaids and waypoints.
var BRISANEL_USE_TERMINAL = 4;
var BRISANEL_USE_VFR = 6;

// ---------------------------------------------------------------------------
// Chart symbols. Each kind is drawn with the shape and colour of its layer button on the
// tool bar, so the buttons are the map's legend; the shapes are given on the buttons'
// 24-unit grid. A white halo under each stroke keeps a symbol readable over airways and
// coasts. Symbols keep their size at every zoom; a kind too dense to tell apart with a
// whole country in view starts at a closer zoom, and the others are drawn smaller below
// BRISANEL_FULL_SIZE_ZOOM, so that symbols keep their shape without merging.
var BRISANEL_FULL_SIZE_ZOOM = 7;
var BrisanelColours = {
    airport: '#143caa', vor: '#005ac8', vorFill: '#c8dcff', ndb: '#964614',
    waypoint: '#1e1e1e', terminal: '#aa008c', vfr: '#008228', halo: '#ffffff'
};

// Points of a regular polygon on the 24-unit grid, centred on (12, 12).
function brisanelPolygon(corners, radius, startDeg) {
    var points = [];
    for (var i = 0; i < corners; i++) {
        var a = (startDeg + 360 * i / corners) * Math.PI / 180;
        points.push([12 + radius * Math.cos(a), 12 + radius * Math.sin(a)]);
    }
    return points;
}

// A pen that draws either the halo or the symbol itself with the same calls; widths are
// in pixels whatever the scale, so thin strokes stay visible on the small sizes.
function BrisanelPen(ctx, unit, halo) {
    this.ctx = ctx;
    this.unit = unit;
    this.halo = halo;
}
BrisanelPen.prototype.path = function (points, closed) {
    var ctx = this.ctx;
    ctx.beginPath();
    for (var i = 0; i < points.length; i++) {
        ctx[i ? 'lineTo' : 'moveTo'](points[i][0], points[i][1]);
    }
    if (closed) { ctx.closePath(); }
    return this;
};
BrisanelPen.prototype.circle = function (x, y, r) {
    this.ctx.beginPath();
    this.ctx.arc(x, y, r, 0, Math.PI * 2, false);
    return this;
};
BrisanelPen.prototype.stroke = function (colour, widthPx) {
    var ctx = this.ctx;
    ctx.lineWidth = (widthPx + (this.halo ? 2 : 0)) / this.unit;
    ctx.strokeStyle = this.halo ? BrisanelColours.halo : colour;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'round';
    ctx.stroke();
    return this;
};
BrisanelPen.prototype.fill = function (colour) {
    this.ctx.fillStyle = this.halo ? BrisanelColours.halo : colour;
    this.ctx.fill();
    return this;
};

var BrisanelShapes = {
    // Ring crossed by a runway.
    airport: function (pen) {
        pen.circle(12, 12, 8).fill(BrisanelColours.halo).stroke(BrisanelColours.airport, 1.6);
        pen.path([[6, 17], [18, 7]]).stroke(BrisanelColours.airport, 2.2);
    },
    // Hexagon with its centre; a box round it for a VOR-DME, three blocks on alternate
    // sides for a TACAN.
    vor: function (pen, variant) {
        var hexagon = brisanelPolygon(6, 9, 0);
        if (variant === 'dme') {
            pen.path([[3, 4], [21, 4], [21, 20], [3, 20]], true).stroke(BrisanelColours.vor, 1.2);
        }
        if (variant === 'tacan') {
            for (var side = 1; side < 6; side += 2) {
                var a = hexagon[side], b = hexagon[(side + 1) % 6];
                var mid = (side * 60 + 30) * Math.PI / 180, dx = 3.5 * Math.cos(mid), dy = 3.5 * Math.sin(mid);
                pen.path([a, b, [b[0] + dx, b[1] + dy], [a[0] + dx, a[1] + dy]], true)
                    .fill(BrisanelColours.vor).stroke(BrisanelColours.vor, 0.5);
            }
        }
        pen.path(hexagon, true).fill(BrisanelColours.vorFill).stroke(BrisanelColours.vor, 1.2);
        pen.circle(12, 12, 2).fill(BrisanelColours.vor);
    },
    // Two rings of dots round a centre dot, inside a thin circle (the button's picture).
    // Terminal NDBs have one ring of larger dots.
    ndb: function (pen, variant) {
        var terminal = variant === 'terminal';
        var rings = terminal ? [[6, 10]] : [[5.5, 8], [9, 12]], outline = terminal ? 9 : 11;
        if (pen.halo) {
            pen.circle(12, 12, outline + 1).fill(BrisanelColours.halo);
            return;
        }
        var dot = Math.max(terminal ? 1.4 : 1.1, 0.75 / pen.unit); // wide enough to show on the small sizes
        for (var r = 0; r < rings.length; r++) {
            for (var i = 0; i < rings[r][1]; i++) {
                var a = 2 * Math.PI * i / rings[r][1];
                pen.circle(12 + rings[r][0] * Math.cos(a), 12 + rings[r][0] * Math.sin(a), dot).fill(BrisanelColours.ndb);
            }
        }
        pen.circle(12, 12, 2.2).fill(BrisanelColours.ndb);
        pen.circle(12, 12, outline).stroke(BrisanelColours.ndb, 0.8);
    },
    // Triangle: open for en-route points, filled for terminal ones.
    wptRte: function (pen) {
        pen.path(brisanelPolygon(3, 9, -90), true).fill(BrisanelColours.halo).stroke(BrisanelColours.waypoint, 1.4);
    },
    wptTerm: function (pen) {
        pen.path(brisanelPolygon(3, 9, -90), true).fill(BrisanelColours.terminal).stroke(BrisanelColours.terminal, 1);
    },
    // Box with a "V".
    wptVfr: function (pen) {
        pen.path([[5, 5], [19, 5], [19, 19], [5, 19]], true).fill(BrisanelColours.halo).stroke(BrisanelColours.vfr, 1.3);
        pen.path([[8, 8], [12, 16], [16, 8]]).stroke(BrisanelColours.vfr, 1.3);
    }
};

// One sprite: the shape drawn at sizePx for the 24-unit grid, on a canvas of the screen's
// pixel density (Leaflet doubles its canvas on such screens).
function brisanelSymbolSprite(shape, variant, sizePx) {
    var density = L.Browser.retina ? 2 : 1;
    var half = Math.ceil(sizePx / 2) + 2;
    var sprite = document.createElement('canvas');
    sprite.width = sprite.height = (2 * half) * density;
    var ctx = sprite.getContext('2d');
    var unit = sizePx / 24;
    ctx.scale(density, density);
    ctx.translate(half - sizePx / 2, half - sizePx / 2);
    ctx.scale(unit, unit);
    BrisanelShapes[shape](new BrisanelPen(ctx, unit, true), variant);
    BrisanelShapes[shape](new BrisanelPen(ctx, unit, false), variant);
    sprite.brisanelHalf = half;
    sprite.brisanelSize = 2 * half;
    return sprite;
}

// The symbols of each family: the first zoom that shows them, their small and full sizes
// (pixels for the 24-unit grid).
var BrisanelSymbolKinds = {
    apt: { zoom: 5, sizes: [15, 20] }, vor: { zoom: 5, sizes: [15, 20] }, ndbRte: { zoom: 5, sizes: [16, 21] },
    ndbTerm: { zoom: 7, sizes: [19, 19] },
    wptRte: { zoom: 7, sizes: [14, 14] }, wptTerm: { zoom: 7, sizes: [14, 14] }, wptVfr: { zoom: 7, sizes: [14, 14] }
};
var brisanelSymbolCache = {};
function brisanelSymbol(family, code) {
    var shape = family, variant = '';
    if (family === 'apt') { shape = 'airport'; }
    if (family === 'vor') {
        // Navaid type codes: 1 VOR, 4 or 5 TACAN; the bit of value 16 adds a DME.
        var type = Number(code) & ~16;
        variant = type === 4 || type === 5 ? 'tacan' : ((Number(code) & 16) ? 'dme' : '');
    }
    if (family === 'ndbRte' || family === 'ndbTerm') {
        shape = 'ndb';
        variant = family === 'ndbTerm' ? 'terminal' : '';
    }
    var key = family + '/' + variant;
    if (!brisanelSymbolCache[key]) {
        var sizes = BrisanelSymbolKinds[family].sizes;
        brisanelSymbolCache[key] = [brisanelSymbolSprite(shape, variant, sizes[0]), brisanelSymbolSprite(shape, variant, sizes[1])];
    }
    return brisanelSymbolCache[key];
}

function brisanelMarkerClass(family) {
    return L.CircleMarker.extend({
        // The radius is the reach of the mouse: the full-size symbol.
        options: { radius: BrisanelSymbolKinds[family].sizes[1] / 2, firstZoom: BrisanelSymbolKinds[family].zoom,
                   weight: 0, fillOpacity: 1, bubblingMouseEvents: false },
        // A marker not drawn, its manager hidden or the map too far out, takes no mouse events.
        _containsPoint: function (p) {
            return this.brisanelMgr.shown && this._map.getZoom() >= this.options.firstZoom &&
                L.CircleMarker.prototype._containsPoint.call(this, p);
        }
    });
}
var BrisanelMarkers = {
    apt: brisanelMarkerClass('apt'), vor: brisanelMarkerClass('vor'),
    ndbRte: brisanelMarkerClass('ndbRte'), ndbTerm: brisanelMarkerClass('ndbTerm'),
    wptRte: brisanelMarkerClass('wptRte'), wptTerm: brisanelMarkerClass('wptTerm'), wptVfr: brisanelMarkerClass('wptVfr')
};

// ---------------------------------------------------------------------------
// Identifiers beside the symbols: airports and navaids from a middle zoom on, terminal NDBs
// and waypoints from closer ones. Labels are placed by rank, airports first; a label that
// would cover a symbol or a label already placed tries the other side, else is left out.
var brisanelLabelsOn = true;
var BrisanelLabelStyles = (function () {
    var navaid = 'bold 11px "DejaVu Sans", Arial, sans-serif', small = 'bold 10px "DejaVu Sans", Arial, sans-serif';
    var point = '10px "DejaVu Sans", Arial, sans-serif';
    return {
        apt: { rank: 0, zoom: 8, font: navaid, colour: BrisanelColours.airport },
        vor: { rank: 1, zoom: 8, font: navaid, colour: BrisanelColours.vor },
        ndbRte: { rank: 2, zoom: 8, font: navaid, colour: BrisanelColours.ndb },
        ndbTerm: { rank: 2, zoom: 9, font: small, colour: BrisanelColours.ndb },
        wptRte: { rank: 3, zoom: 10, font: point, colour: BrisanelColours.waypoint },
        wptVfr: { rank: 3, zoom: 10, font: point, colour: BrisanelColours.vfr },
        wptTerm: { rank: 4, zoom: 10, font: point, colour: BrisanelColours.terminal }
    };
})();
var BRISANEL_LABEL_RANKS = 5;
var BRISANEL_LABEL_HEIGHT = 13;
// Below it no label is placed, and the drawing collects nothing for them.
var BRISANEL_FIRST_LABEL_ZOOM = Infinity;
for (var brisanelFamily in BrisanelLabelStyles) {
    BRISANEL_FIRST_LABEL_ZOOM = Math.min(BRISANEL_FIRST_LABEL_ZOOM, BrisanelLabelStyles[brisanelFamily].zoom);
}

// The identifier a label shows: an airport's whole title, the shown part of the others'.
function brisanelIdent(marker) {
    var title = marker.options.title;
    return marker.options.family === 'apt' ? title : title.split('-')[0];
}

// The name in an information text: its second line, as plain text. A waypoint's name is
// followed by its usage in brackets.
function brisanelInfoName(marker) {
    var lines = String(marker.options.info).split(/<br\s*\/?>/i);
    if (lines.length < 2) { return ''; }
    var name = lines[1].replace(/<[^>]*>/g, '')
        .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&#39;/g, "'").replace(/&amp;/g, '&');
    if (brisanelLists[marker.options.family].mgr.kind === 'wpt') { name = name.replace(/\s*\([^()]*\)\s*$/, ''); }
    return name.replace(/^\s+|\s+$/g, '');
}

// The hover text: identifier and name, never the database key.
function brisanelHoverText(marker) {
    var ident = brisanelIdent(marker), name = brisanelInfoName(marker), parts = [];
    if (ident !== '') { parts.push('<b>' + brisanelEscapeHtml(ident) + '</b>'); }
    if (name !== '' && name !== ident) { parts.push(brisanelEscapeHtml(name)); }
    return parts.join(' ');
}

// Boxes already taken on the canvas, filed by cells of 64 px so that a test looks at a
// few boxes only.
function BrisanelBoxes() { this.cells = {}; }
BrisanelBoxes.prototype.each = function (box, fn) {
    for (var cx = Math.floor(box[0] / 64); cx <= Math.floor(box[2] / 64); cx++) {
        for (var cy = Math.floor(box[1] / 64); cy <= Math.floor(box[3] / 64); cy++) {
            if (fn(cx + ':' + cy) === false) { return false; }
        }
    }
    return true;
};
BrisanelBoxes.prototype.add = function (box) {
    var cells = this.cells;
    this.each(box, function (key) { (cells[key] || (cells[key] = [])).push(box); });
};
BrisanelBoxes.prototype.free = function (box, owner) {
    var cells = this.cells;
    return this.each(box, function (key) {
        var list = cells[key];
        if (!list) { return true; }
        for (var i = 0; i < list.length; i++) {
            var o = list[i];
            if (o[4] !== owner && o[0] < box[2] && box[0] < o[2] && o[1] < box[3] && box[1] < o[3]) { return false; }
        }
        return true;
    });
};

// A marker's label, drawn once with its halo: text on a canvas is slow in this engine,
// stamping it is not. Null when the marker has no identifier.
var brisanelLabelMeasure = document.createElement('canvas').getContext('2d');
function brisanelLabelSprite(marker) {
    if (marker.brisanelLabel !== undefined) { return marker.brisanelLabel; }
    var text = brisanelIdent(marker), style = BrisanelLabelStyles[marker.options.family];
    marker.brisanelLabel = null;
    if (text === '') { return null; }
    brisanelLabelMeasure.font = style.font;
    var density = L.Browser.retina ? 2 : 1;
    var width = Math.ceil(brisanelLabelMeasure.measureText(text).width) + 4, height = BRISANEL_LABEL_HEIGHT;
    var sprite = document.createElement('canvas');
    sprite.width = width * density;
    sprite.height = height * density;
    var ctx = sprite.getContext('2d');
    ctx.scale(density, density);
    ctx.font = style.font;
    ctx.textBaseline = 'middle';
    ctx.lineJoin = 'round';
    ctx.lineWidth = 3;
    ctx.strokeStyle = 'rgba(255, 255, 255, 0.9)';
    ctx.strokeText(text, 2, height / 2);
    ctx.fillStyle = style.colour;
    ctx.fillText(text, 2, height / 2);
    sprite.brisanelText = text;
    sprite.brisanelWidth = width;
    marker.brisanelLabel = sprite;
    return sprite;
}

// Places and draws the labels of the markers just drawn; returns the texts drawn.
function brisanelPlaceLabels(ctx, drawn, zoom) {
    var boxes = new BrisanelBoxes(), byRank = [], placed = [], i, r;
    for (r = 0; r < BRISANEL_LABEL_RANKS; r++) { byRank.push([]); }
    for (i = 0; i < drawn.length; i++) {
        var m = drawn[i], half = m.options.radius, px = Math.round(m._point.x), py = Math.round(m._point.y);
        boxes.add([px - half, py - half, px + half, py + half, m]);
        var style = BrisanelLabelStyles[m.options.family];
        if (zoom >= style.zoom) { byRank[style.rank].push(m); }
    }
    for (r = 0; r < BRISANEL_LABEL_RANKS; r++) {
        for (i = 0; i < byRank[r].length; i++) {
            var marker = byRank[r][i], sprite = brisanelLabelSprite(marker);
            if (!sprite) { continue; }
            var w = sprite.brisanelWidth, x = Math.round(marker._point.x), y = Math.round(marker._point.y);
            var gap = marker.options.radius, top = y - BRISANEL_LABEL_HEIGHT / 2, bottom = top + BRISANEL_LABEL_HEIGHT;
            var sides = [[x + gap, top, x + gap + w, bottom, marker], [x - gap - w, top, x - gap, bottom, marker]];
            for (var s = 0; s < sides.length; s++) {
                if (boxes.free(sides[s], marker)) {
                    boxes.add(sides[s]);
                    ctx.drawImage(sprite, sides[s][0], top, w, BRISANEL_LABEL_HEIGHT);
                    placed.push(sprite.brisanelText);
                    break;
                }
            }
        }
    }
    return placed;
}

var brisanelLists = {
    apt: { list: 'listApt', mgr: ArptMgr }, vor: { list: 'listVOR', mgr: VORMgr },
    ndbRte: { list: 'listNDBRte', mgr: NDBRteMgr }, ndbTerm: { list: 'listNDBTerm', mgr: NDBTermMgr },
    wptRte: { list: 'listWptRte', mgr: WPTRteMgr }, wptTerm: { list: 'listWptTerm', mgr: WPTTermMgr },
    wptVfr: { list: 'listWptVfr', mgr: WPTVfrMgr }
};
var brisanelSkipped = 0;

function brisanelNewMarker(family, latLng, title, code, info) {
    var at = brisanelToLeaflet(latLng);
    if (!at) { brisanelSkipped++; return null; }
    var entry = brisanelLists[family];
    var marker = new BrisanelMarkers[family](at, {
        renderer: entry.mgr.renderer, pane: entry.mgr.pane,
        title: String(title), info: info === undefined ? '' : String(info), code: code, family: family
    });
    marker.brisanelMgr = entry.mgr;
    marker.brisanelSymbol = brisanelSymbol(family, code);
    window[entry.list].push(marker);
    return marker;
}

function brisanelNavFamily(code) { return code === BRISANEL_USE_TERMINAL ? 'ndbTerm' : 'ndbRte'; }
function brisanelWptFamily(code) {
    if (code === BRISANEL_USE_TERMINAL) { return 'wptTerm'; }
    if (code === BRISANEL_USE_VFR) { return 'wptVfr'; }
    return 'wptRte';
}

function brisanelRemoveMarker(marker) {
    if (!marker || !marker.options.family) { return false; }
    var entry = brisanelLists[marker.options.family];
    var list = window[entry.list];
    var at = list.indexOf(marker);
    if (at < 0) { return false; }
    list.splice(at, 1);
    entry.mgr.remove(marker);
    if (brisanelMenu.target === marker) { brisanelMenu.close(); }
    return true;
}

function brisanelFindMarker(families, title) {
    for (var f = 0; f < families.length; f++) {
        var list = window[brisanelLists[families[f]].list];
        for (var i = 0; i < list.length; i++) {
            if (list[i].options.title === title) { return list[i]; }
        }
    }
    return null;
}

// The key in a marker title "name-key", as the program reads it back: the second field
// between hyphens; null when there is none.
function brisanelTitleKey(title) {
    var key = String(title).trim().split('-')[1];
    return key === undefined ? null : key;
}

// A marker written by an editor stands for the row under its key: it replaces the markers
// of that key, the edited one among them even when its name changed. An edit that gave the
// row a new key (a new identifier, type or country) wrote a new row and left the old one
// in the table: the old marker stays. A title without a key replaces the same title.
function brisanelReplaceMarker(families, family, latLng, title, code, info) {
    title = String(title);
    var key = brisanelTitleKey(title);
    var sameRow = function (marker) {
        return key === null ? marker.options.title === title : brisanelTitleKey(marker.options.title) === key;
    };
    var edited = brisanelEdited;
    if (edited && families.indexOf(edited.options.family) >= 0 && sameRow(edited)) { brisanelRemoveMarker(edited); }
    for (var f = 0; f < families.length; f++) {
        var list = window[brisanelLists[families[f]].list];
        for (var i = list.length - 1; i >= 0; i--) {
            if (sameRow(list[i])) { brisanelRemoveMarker(list[i]); }
        }
    }
    var marker = brisanelNewMarker(family, latLng, title, code, info);
    if (marker) { brisanelLists[family].mgr.add(marker); }
    return marker;
}

// Database markers, sent in one script per kind at every load.
function addAPTMarker(latLng, title, code, info) { brisanelNewMarker('apt', latLng, title, code, info); }
function pushAPT() { ArptMgr.addMarkers(listApt); }
function addVORMarker(latLng, title, type, info) { brisanelNewMarker('vor', latLng, title, type, info); }
function addNDBMarker(latLng, title, use, info) { brisanelNewMarker(brisanelNavFamily(Number(use)), latLng, title, use, info); }
var brisanelNavLoaded = false;
var brisanelWptLoaded = false;
// The layer commands that follow choose what is shown.
function addNavMgr() { brisanelNavLoaded = true; }
function addWPTMarker(latLng, title, use, info) { brisanelNewMarker(brisanelWptFamily(Number(use)), latLng, title, use, info); }
function addWptMgr() { brisanelWptLoaded = true; }

// Markers written by the editors.
function addWPTMarker2(latLng, title, use, info) {
    brisanelReplaceMarker(['wptRte', 'wptTerm', 'wptVfr'], brisanelWptFamily(Number(use)), latLng, title, use, info);
}
function addVORMarker2(latLng, title, type, info) {
    brisanelReplaceMarker(['vor', 'ndbRte', 'ndbTerm'], 'vor', latLng, title, type, info);
}
// The code is the NDB's usage, as for the database markers: it chooses the layer, also
// when an edit changed it.
function addNDBMarker2(latLng, title, use, info) {
    brisanelReplaceMarker(['vor', 'ndbRte', 'ndbTerm'], brisanelNavFamily(Number(use)), latLng, title, use, info);
}

function delNavaid() {
    if (theLast && theLast.options.family && brisanelLists[theLast.options.family].mgr.kind === 'nav') {
        brisanelRemoveMarker(theLast);
        theLast = null;
    }
}
function delWaypoint() {
    if (theLast && theLast.options.family && brisanelLists[theLast.options.family].mgr.kind === 'wpt') {
        brisanelRemoveMarker(theLast);
        theLast = null;
    }
}

// Every marker of a kind ('apt', 'nav' or 'wpt') goes, before the program sends the kind
// again from its table (after an import changed it). The managers keep their shown state.
function clearMarkerKind(kind) {
    for (var family in brisanelLists) {
        if (!brisanelLists.hasOwnProperty(family) || brisanelLists[family].mgr.kind !== String(kind)) { continue; }
        var entry = brisanelLists[family];
        var list = window[entry.list];
        if (theLast && list.indexOf(theLast) >= 0) { theLast = null; }
        if (brisanelEdited && list.indexOf(brisanelEdited) >= 0) { brisanelEdited = null; }
        if (list.indexOf(brisanelMenu.target) >= 0) { brisanelMenu.close(); }
        entry.mgr.group.closeTooltip();
        entry.mgr.group.closePopup();
        entry.mgr.group.clearLayers();
        list.length = 0;
    }
}

// ---------------------------------------------------------------------------
// Airways: one polyline per airway, one layer per level letter.
// The colours of the airway buttons: low green, high blue, both between the two. Lines of
// one opaque pixel draw several times faster here than wider or translucent ones.
var BrisanelAirwayColours = { L: '#00783c', H: '#1e3cbe', B: '#0f6a8a' };
var brisanelAirways = {};
var brisanelAirwayShown = {};
var brisanelAirway = null;

// A level the tool bar has not switched yet is shown.
function brisanelAirwayLayer(level) {
    if (!brisanelAirways[level]) {
        brisanelAirways[level] = L.layerGroup();
        if (!brisanelAirwayShown.hasOwnProperty(level)) { brisanelAirwayShown[level] = true; }
        if (brisanelAirwayShown[level]) { brisanelAirways[level].addTo(brisanelLeaflet); }
    }
    return brisanelAirways[level];
}
function showATS(level, on) {
    level = String(level);
    brisanelAirwayShown[level] = Number(on) === 1 || on === true;
    var layer = brisanelAirwayLayer(level);
    if (brisanelAirwayShown[level]) { layer.addTo(brisanelLeaflet); } else { brisanelLeaflet.removeLayer(layer); }
}
// Every airway goes, before the program sends them again.
function clearATS() {
    for (var level in brisanelAirways) {
        if (brisanelAirways.hasOwnProperty(level)) { brisanelAirways[level].clearLayers(); }
    }
    brisanelAirway = null;
}
function addATS(level) {
    level = String(level);
    brisanelAirway = L.polyline([], { pane: 'airways', color: BrisanelAirwayColours[level] || BrisanelAirwayColours.B,
                                      weight: 1, opacity: 1, interactive: false });
    brisanelAirway.brisanelNames = [];
    brisanelAirwayLayer(level).addLayer(brisanelAirway);
}
function addToATS(latLng, name) {
    var at = brisanelToLeaflet(latLng);
    if (!brisanelAirway || !at) { return; }
    brisanelAirway.addLatLng(at);
    brisanelAirway.brisanelNames.push(name === undefined ? '' : String(name));
}

// ---------------------------------------------------------------------------
// Runways of one airport.
var brisanelRunways = L.layerGroup().addTo(brisanelLeaflet);
function clearRunway() { brisanelRunways.clearLayers(); }
function drawRwy(end1, end2) {
    var a = brisanelToLeaflet(end1), b = brisanelToLeaflet(end2);
    if (!a || !b) { return; }
    brisanelRunways.addLayer(L.polyline([a, b], { pane: 'runways', color: '#202020', weight: 5, opacity: 0.9, interactive: false }));
}

// ---------------------------------------------------------------------------
// Flight plan and SID/STAR procedure: a route through named points, drawn on a canvas of
// its own that covers the route's part of the view alone, so that a long route costs a
// move little. On it, in turn:
// - the line, each leg stroked on its own, opaque, with butt ends and a disc at every
//   point (the pixels of one stroke with round joins), on a canvas aside laid on the
//   route's at the line's opacity. One stroke of a long line that crosses itself takes
//   this engine hundreds of milliseconds; short ones do not;
// - the points and their labels, each drawn once into a small image and stamped (the ones
//   off the canvas skipped). The labels have the look of the tooltips they were: one
//   tooltip element per point made every repaint of the view slow.
var BrisanelRouteLook = {
    lineWeight: 3, lineOpacity: 0.85, pointRadius: 4, pointWeight: 2, pointFill: '#ffffff',
    label: { font: '11px "Helvetica Neue", Arial, Helvetica, sans-serif', text: '#222222',
             fill: 'rgba(255, 255, 255, 0.85)', border: '#b0b0b0', arrow: '#ffffff', opacity: 0.9,
             gap: 6, arrowWidth: 6, padding: 3, height: 18, radius: 3 }
};

// A point: a white disc ringed with the route's colour, centred on a pixel's corner as
// the circles it replaces were at whole coordinates.
function brisanelRoutePointSprite(colour) {
    var look = BrisanelRouteLook, density = L.Browser.retina ? 2 : 1;
    var half = Math.ceil(look.pointRadius + look.pointWeight / 2) + 1;
    var sprite = document.createElement('canvas');
    sprite.width = sprite.height = 2 * half * density;
    var ctx = sprite.getContext('2d');
    ctx.scale(density, density);
    ctx.beginPath();
    ctx.arc(half, half, look.pointRadius, 0, Math.PI * 2, false);
    ctx.fillStyle = look.pointFill;
    ctx.fill();
    ctx.lineWidth = look.pointWeight;
    ctx.strokeStyle = colour;
    ctx.stroke();
    sprite.brisanelHalf = half;
    return sprite;
}

// A label: 11 px text in a box of translucent white with a grey border and rounded
// corners, an arrow pointing at the point, the whole stamped at 0.9 opacity 6 px right of
// the point and centred on it. An empty label is the bare box: its two borders and the arrow.
var brisanelRouteLabelMeasure = document.createElement('canvas').getContext('2d');
function brisanelRouteLabelSprite(text) {
    var look = BrisanelRouteLook.label, density = L.Browser.retina ? 2 : 1;
    brisanelRouteLabelMeasure.font = look.font;
    var boxWidth = Math.round(brisanelRouteLabelMeasure.measureText(text).width) + 2 * look.padding + 2;
    var boxHeight = text === '' ? 2 : look.height;
    var left = look.arrowWidth, width = left + boxWidth, height = Math.max(boxHeight, 2 * look.arrowWidth);
    var sprite = document.createElement('canvas');
    sprite.width = width * density;
    sprite.height = height * density;
    var ctx = sprite.getContext('2d'), top = (height - boxHeight) / 2, mid = height / 2;
    ctx.scale(density, density);
    function box(inset) {
        var x0 = left + inset, y0 = top + inset, x1 = left + boxWidth - inset, y1 = top + boxHeight - inset;
        var r = Math.min(look.radius - inset, (y1 - y0) / 2);
        ctx.beginPath();
        ctx.moveTo(x0 + r, y0);
        ctx.arcTo(x1, y0, x1, y1, r);
        ctx.arcTo(x1, y1, x0, y1, r);
        ctx.arcTo(x0, y1, x0, y0, r);
        ctx.arcTo(x0, y0, x1, y0, r);
        ctx.closePath();
    }
    box(0);
    ctx.fillStyle = look.fill;
    ctx.fill();
    box(0.5);
    ctx.lineWidth = 1;
    ctx.strokeStyle = look.border;
    ctx.stroke();
    ctx.beginPath();
    ctx.moveTo(left + 1, mid - look.arrowWidth);
    ctx.lineTo(left + 1, mid + look.arrowWidth);
    ctx.lineTo(1, mid);
    ctx.closePath();
    ctx.fillStyle = look.arrow;
    ctx.fill();
    if (text !== '') {
        ctx.font = look.font;
        ctx.textBaseline = 'middle';
        ctx.fillStyle = look.text;
        ctx.fillText(text, left + 1 + look.padding, mid);
    }
    sprite.brisanelWidth = width;
    sprite.brisanelHeight = height;
    return sprite;
}

// Each leg of a line stroked on its own with butt ends, and a disc at every point.
function brisanelStrokeLegs(ctx, line) {
    var parts = line._parts, radius = line.options.weight / 2, i, j, p, q;
    ctx.globalAlpha = 1;
    ctx.strokeStyle = ctx.fillStyle = line.options.color;
    ctx.lineWidth = line.options.weight;
    ctx.lineCap = 'butt';
    for (i = 0; i < parts.length; i++) {
        for (j = 0; j < parts[i].length; j++) {
            p = parts[i][j];
            if (j > 0) {
                q = parts[i][j - 1];
                ctx.beginPath();
                ctx.moveTo(q.x, q.y);
                ctx.lineTo(p.x, p.y);
                ctx.stroke();
            }
            ctx.beginPath();
            ctx.arc(p.x, p.y, radius, 0, Math.PI * 2, false);
            ctx.fill();
        }
    }
}

var BRISANEL_ROUTE_CANVAS_STEP = 256;
var BrisanelRouteCanvas = L.Canvas.extend({
    initialize: function (route, options) {
        L.Canvas.prototype.initialize.call(this, options);
        this._route = route;
        this._lineCanvas = document.createElement('canvas');
        this._lineCtx = this._lineCanvas.getContext('2d');
    },
    // The view's bounds with their margin, cut to the box of what the route shows in them:
    // none when the route is out of sight. A move that shows nothing of the route beyond what
    // is drawn keeps the canvas as it is.
    _update: function () {
        var map = this._map;
        if (map._animatingZoom && this._bounds) { return; }
        var p = this.options.padding, size = map.getSize(), zoom = map.getZoom(), origin = map.getPixelOrigin();
        var min = map.containerPointToLayerPoint(size.multiplyBy(-p)).round();
        var view = L.bounds(min, min.add(size.multiplyBy(1 + p * 2)).round()), old = this._bounds;
        var box = this._shownBox(view);
        this._bounds = old;
        min = box ? box.min : view.min;
        var max = box ? box.max : view.min;
        // The canvas grows by steps, up to the view and its margin, and is moved within them:
        // a canvas made anew at every move, its memory fresh, costs more than the pixels saved.
        if (box) {
            var step = BRISANEL_ROUTE_CANVAS_STEP, viewSize = view.getSize();
            var w = Math.min(viewSize.x, Math.ceil((max.x - min.x) / step) * step);
            var h = Math.min(viewSize.y, Math.ceil((max.y - min.y) / step) * step);
            min = L.point(Math.min(min.x, view.max.x - w), Math.min(min.y, view.max.y - h));
            max = min.add(L.point(w, h));
        }
        var bounds = L.bounds(min, max);
        if (!this._changed && this._bounds && this._zoom === zoom && this._origin && this._origin.equals(origin) &&
            this._bounds.contains(bounds)) {
            if (this._route.line) { this._route.line._update(); } // its legs cut to the canvas again
            return;
        }
        this._changed = false;
        this._bounds = bounds;
        this._center = map.getCenter();
        this._zoom = zoom;
        this._origin = origin;
        this._worldMin = min.add(origin);
        var container = this._container, m = L.Browser.retina ? 2 : 1;
        size = bounds.getSize();
        L.DomUtil.setPosition(container, min);
        // A canvas keeps its memory while its size stays: making it anew costs more.
        if (container.width !== m * size.x || container.height !== m * size.y) {
            container.width = m * size.x;
            container.height = m * size.y;
            container.style.width = size.x + 'px';
            container.style.height = size.y + 'px';
        }
        this._ctx.setTransform(m, 0, 0, m, -m * min.x, -m * min.y);
        this.fire('update');
    },
    // What the route shows within the view: its legs cut to the view, its points and their
    // labels; in whole pixels.
    _shownBox: function (view) {
        var route = this._route, line = route.line, minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
        var i, j;
        function add(x0, y0, x1, y1) {
            if (x1 < view.min.x || x0 > view.max.x || y1 < view.min.y || y0 > view.max.y) { return; }
            minX = Math.min(minX, x0);
            minY = Math.min(minY, y0);
            maxX = Math.max(maxX, x1);
            maxY = Math.max(maxY, y1);
        }
        if (line) {
            this._bounds = view;
            line._update(); // its legs cut to the view
            var pad = line.options.weight;
            for (i = 0; i < line._parts.length; i++) {
                for (j = 0; j < line._parts[i].length; j++) {
                    var q = line._parts[i][j];
                    add(q.x - pad, q.y - pad, q.x + pad, q.y + pad);
                }
            }
        }
        var points = route.projectedPoints(this._map), origin = this._map.getPixelOrigin(), look = BrisanelRouteLook;
        var reach = look.pointRadius + look.pointWeight + 1;
        for (i = 0; i < points.length; i++) {
            var x = points[i].x - origin.x, y = points[i].y - origin.y, label = route.labels[i];
            var half = Math.max(reach, label.brisanelHeight / 2 + 1);
            add(x - reach, y - half, Math.max(x + reach, x + look.label.gap + label.brisanelWidth + 1), y + half);
        }
        if (minX > maxX) { return null; }
        var min = L.point(Math.max(view.min.x, Math.floor(minX)), Math.max(view.min.y, Math.floor(minY)));
        var max = L.point(Math.min(view.max.x, Math.ceil(maxX)), Math.min(view.max.y, Math.ceil(maxY)));
        return max.x > min.x && max.y > min.y ? L.bounds(min, max) : null;
    },
    // While a zoom runs, the canvas follows its own corner rather than the view's.
    _updateTransform: function (center, zoom) {
        if (!this._worldMin) { return; }
        var map = this._map, scale = 1, offset;
        if (zoom === this._zoom) {
            offset = this._worldMin.subtract(map.getPixelOrigin());
        } else {
            scale = map.getZoomScale(zoom, this._zoom);
            offset = this._worldMin.multiplyBy(scale).subtract(map._getNewPixelOrigin(center, zoom));
        }
        if (L.Browser.any3d) {
            L.DomUtil.setTransform(this._container, offset, scale);
        } else {
            L.DomUtil.setPosition(this._container, offset);
        }
    },
    // A new route or new points: its box and every pixel change.
    routeChanged: function () {
        if (!this._map) { return; }
        this._changed = true;
        this._update(); // redraws at once
        this._updateTransform(this._center, this._zoom);
        L.Util.cancelAnimFrame(this._redrawRequest);
        this._redrawRequest = null;
    },
    _redraw: function () {
        this._redrawBounds = null;
        L.Canvas.prototype._redraw.call(this);
    },
    _updatePoly: function () {}, // the line is drawn by _drawLine
    _draw: function () {
        var route = this._route, b = this._bounds, size = b.getSize();
        this.brisanelDraws = (this.brisanelDraws || 0) + 1;
        this.brisanelLabels = [];
        if (!size.x || !size.y || !this._map) { return; }
        if (route.line && route.line._parts.length) { this._drawLine(route.line, size); }
        var points = route.projectedPoints(this._map), origin = this._map.getPixelOrigin(), ctx = this._ctx;
        var dot = route.pointSprite(), look = BrisanelRouteLook.label, i, p, x, y;
        var reach = dot.brisanelHalf;
        for (i = 0; i < points.length; i++) {
            x = Math.round(points[i].x - origin.x);
            y = Math.round(points[i].y - origin.y);
            if (x + reach < b.min.x || x - reach > b.max.x || y + reach < b.min.y || y - reach > b.max.y) { continue; }
            ctx.drawImage(dot, x - reach, y - reach, 2 * reach, 2 * reach);
        }
        ctx.save();
        ctx.globalAlpha = look.opacity;
        for (i = 0; i < points.length; i++) {
            var sprite = route.labelSprite(i);
            x = Math.round(points[i].x - origin.x) + look.gap;
            y = Math.round(points[i].y - origin.y) - sprite.brisanelHeight / 2;
            if (x + sprite.brisanelWidth < b.min.x || x > b.max.x || y + sprite.brisanelHeight < b.min.y || y > b.max.y) {
                continue;
            }
            ctx.drawImage(sprite, x, y, sprite.brisanelWidth, sprite.brisanelHeight);
            this.brisanelLabels.push(route.drawn[i].name);
        }
        ctx.restore();
    },
    // The line on the canvas aside, made again only when its size changes, then laid on.
    _drawLine: function (line, size) {
        var m = L.Browser.retina ? 2 : 1, canvas = this._lineCanvas, ctx = this._lineCtx, b = this._bounds;
        if (canvas.width !== m * size.x || canvas.height !== m * size.y) {
            canvas.width = m * size.x;
            canvas.height = m * size.y;
        } else {
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.clearRect(0, 0, canvas.width, canvas.height);
        }
        ctx.setTransform(m, 0, 0, m, -m * b.min.x, -m * b.min.y);
        brisanelStrokeLegs(ctx, line);
        this._ctx.save();
        this._ctx.setTransform(1, 0, 0, 1, 0, 0);
        this._ctx.globalAlpha = BrisanelRouteLook.lineOpacity;
        this._ctx.drawImage(canvas, 0, 0);
        this._ctx.restore();
    }
});

function BrisanelRoute(pane, colour) {
    this.pane = pane;
    this.colour = colour;
    this.points = [];
    this.drawn = []; // the points as last drawn, with their label images
    this.labels = [];
    this.line = null;
    this.sprites = {};
    this.projected = null;
    this.renderer = new BrisanelRouteCanvas(this, { pane: pane });
}
BrisanelRoute.prototype.clear = function () {
    this.points = [];
    this.drawn = [];
    this.labels = [];
    this.projected = null;
    if (this.line) { brisanelLeaflet.removeLayer(this.line); }
    this.line = null;
    if (brisanelLeaflet.hasLayer(this.renderer)) { brisanelLeaflet.removeLayer(this.renderer); }
    this.renderer.brisanelLabels = [];
};
BrisanelRoute.prototype.push = function (latLng, name) {
    var at = brisanelToLeaflet(latLng);
    if (!at) { return null; }
    var point = { at: at, name: name === undefined ? '' : String(name) };
    this.points.push(point);
    return point;
};
// Draws the points pushed so far. Label images are kept by name from one drawing to the
// next (a plan is sent whole at every change); those of names gone are dropped.
BrisanelRoute.prototype.draw = function () {
    var latLngs = [], sprites = {}, i;
    this.labels = [];
    for (i = 0; i < this.points.length; i++) {
        var key = '=' + this.points[i].name; // never a name the object has of its own
        latLngs.push(this.points[i].at);
        sprites[key] = sprites[key] || this.sprites[key] || brisanelRouteLabelSprite(this.points[i].name);
        this.labels.push(sprites[key]);
    }
    this.sprites = sprites;
    this.drawn = this.points.slice();
    this.projected = null;
    if (!this.drawn.length) { return; }
    if (!brisanelLeaflet.hasLayer(this.renderer)) { brisanelLeaflet.addLayer(this.renderer); }
    if (this.line) {
        this.line.setLatLngs(latLngs);
    } else {
        this.line = L.polyline(latLngs, { pane: this.pane, renderer: this.renderer, color: this.colour,
                                          weight: BrisanelRouteLook.lineWeight, interactive: false }).addTo(brisanelLeaflet);
    }
    this.renderer.routeChanged();
};
BrisanelRoute.prototype.labelSprite = function (i) { return this.labels[i]; };
BrisanelRoute.prototype.pointSprite = function () {
    if (!this.dot) { this.dot = brisanelRoutePointSprite(this.colour); }
    return this.dot;
};
// The points drawn in the world's pixels at the map's zoom, kept while the zoom and the points stay.
BrisanelRoute.prototype.projectedPoints = function (map) {
    var zoom = map.getZoom();
    if (!this.projected || this.projectedZoom !== zoom) {
        this.projected = [];
        for (var i = 0; i < this.drawn.length; i++) { this.projected.push(map.project(this.drawn[i].at, zoom)); }
        this.projectedZoom = zoom;
    }
    return this.projected;
};
BrisanelRoute.prototype.state = function () {
    var out = [];
    for (var i = 0; i < this.points.length; i++) {
        out.push({ lat: this.points[i].at.lat, lng: this.points[i].at.lng, name: this.points[i].name });
    }
    return out;
};

var brisanelPlan = new BrisanelRoute('plan', '#c0147c');
var brisanelPlanDrawn = false;
function clearFP() { brisanelPlan.clear(); brisanelPlanDrawn = false; }
function addPointToFp(latLng, name) { brisanelPlan.push(latLng, name); }
function pushFP() {
    brisanelPlan.draw();
    brisanelPlanDrawn = true;
}

// Procedure points come one by one with no closing call: draw as they arrive.
var brisanelProcedure = new BrisanelRoute('procedure', '#1a7f2b');
function clearSS() { brisanelProcedure.clear(); }
function addPointToSS(latLng, name) {
    if (brisanelProcedure.push(latLng, name)) { brisanelProcedure.draw(); }
}

// ---------------------------------------------------------------------------
// Start position (draggable) and live aircraft.
var BRISANEL_PLANE_PATH = 'M0,-12 L2,-4 L11,1 L11,3.5 L2,1.5 L1.5,8 L4.5,10 L4.5,11.5 L0,10.5 ' +
                          'L-4.5,11.5 L-4.5,10 L-1.5,8 L-2,1.5 L-11,3.5 L-11,1 L-2,-4 Z';

function brisanelPlaneIcon(heading, fill, className) {
    heading = Number(heading);
    if (!isFinite(heading)) { heading = 0; }
    return L.divIcon({
        className: className, iconSize: [28, 28], iconAnchor: [14, 14],
        html: '<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="-14 -14 28 28">' +
              '<path d="' + BRISANEL_PLANE_PATH + '" fill="' + fill + '" stroke="#ffffff" stroke-width="1" ' +
              'transform="rotate(' + heading + ')"/></svg>'
    });
}

var brisanelSit = null;
var brisanelSitInfo = null;
function addSitMarker(latLng, aircraftType, heading) {
    var at = brisanelToLeaflet(latLng);
    if (!at) { return; }
    if (brisanelSit) { brisanelLeaflet.removeLayer(brisanelSit); }
    brisanelSitInfo = { type: aircraftType === undefined ? '' : String(aircraftType), heading: Number(heading) };
    brisanelSit = L.marker(at, { icon: brisanelPlaneIcon(heading, '#1d8f2f', 'brisanel-sit'), draggable: true,
                                 pane: 'aircraft', zIndexOffset: 1000, keyboard: false });
    if (brisanelSitInfo.type !== '') {
        brisanelSit.bindTooltip(brisanelEscapeHtml(brisanelSitInfo.type), { direction: 'top', offset: [0, -12] });
    }
    brisanelSit.on('dragend', function () {
        var p = brisanelSit.getLatLng();
        brisanelProgram.doMoveSIT(p.lat, brisanelWrapLng(p.lng));
    });
    brisanelSit.addTo(brisanelLeaflet);
}

var brisanelAcft = null;
var brisanelAcftInfo = null;
function addAcftMrkr(latLng, label, heading) {
    var at = brisanelToLeaflet(latLng);
    eraseAcftMrkr();
    if (!at) { return; }
    brisanelAcftInfo = { label: label === undefined ? '' : String(label), heading: Number(heading) };
    brisanelAcft = L.marker(at, { icon: brisanelPlaneIcon(heading, '#d11f1f', 'brisanel-aircraft'),
                                  interactive: false, keyboard: false, pane: 'aircraft', zIndexOffset: 2000 });
    if (brisanelAcftInfo.label !== '') {
        brisanelAcft.bindTooltip(brisanelEscapeHtml(brisanelAcftInfo.label), { permanent: true, direction: 'right', offset: [12, 0] });
    }
    brisanelAcft.addTo(brisanelLeaflet);
}
function setAcftMrkr(latLng, heading) {
    if (!brisanelAcft) { addAcftMrkr(latLng, '', heading); return; }
    var at = brisanelToLeaflet(latLng);
    if (!at) { return; }
    brisanelAcft.setLatLng(at);
    brisanelAcftInfo.heading = Number(heading);
    var path = brisanelAcft.getElement() && brisanelAcft.getElement().getElementsByTagName('path')[0];
    if (path && isFinite(brisanelAcftInfo.heading)) {
        path.setAttribute('transform', 'rotate(' + brisanelAcftInfo.heading + ')');
    }
}
function eraseAcftMrkr() {
    if (brisanelAcft) { brisanelLeaflet.removeLayer(brisanelAcft); }
    brisanelAcft = null;
    brisanelAcftInfo = null;
}

// ---------------------------------------------------------------------------
// Context menus. QWebView opens its own menu for any right-click the page lets through,
// so every contextmenu event is swallowed here, before Leaflet sees it.
document.addEventListener('contextmenu', function (e) { e.preventDefault(); }, true);

var brisanelMenu = {
    element: null,
    target: null,
    entries: [],

    // The entries of each menu: [action id, text, handler(target)].
    entriesFor: function (kind) {
        var T = brisanelTexts, P = brisanelProgram;
        function pos(target) { var p = target.getLatLng ? target.getLatLng() : target; return { lat: p.lat, lng: brisanelWrapLng(p.lng) }; }
        function title(target) { return target.options.title; }
        if (kind === 'map') {
            return [
                ['newWpt', T.newWpt, function (at) { P.sAddWptToDB('', at.lat, at.lng); }],
                ['newNav', T.newNav, function (at) { P.sAddNavToDB('', at.lat, at.lng); }],
                ['userPoint', T.userPoint, function (at) { P.sAddNewWptToFp(T.userPointPrefix, at.lat, at.lng); }],
                // The program hears of the move as of a drag: the start is what the marker shows.
                ['startHere', T.startHere, function (at) {
                    P.sAddSitToFp(at.lat, at.lng);
                    P.doMoveSIT(at.lat, brisanelWrapLng(at.lng));
                }]
            ];
        }
        if (kind === 'apt') {
            return [
                ['addToFp', T.addToFp, function (m) { P.sAddAptToFp(title(m)); }],
                ['runways', T.runways, function (m) { P.doViewRwy(title(m)); }],
                ['airways', T.airways, function (m) { P.sATS(title(m), title(m)); }],
                ['delSidStar', T.delSidStar, function (m) { P.delAllSIDSTAR(title(m)); }]
            ];
        }
        var nav = kind === 'nav';
        return [
            ['addToFp', T.addToFp, function (m) { if (nav) { P.sAddNavToFp(title(m)); } else { P.sAddWptToFp(title(m)); } }],
            ['modify', T.modify, function (m) {
                var at = pos(m);
                brisanelEdited = m;
                try {
                    if (nav) { P.sAddNavToDB(title(m), at.lat, at.lng); } else { P.sAddWptToDB(title(m), at.lat, at.lng); }
                } finally {
                    brisanelEdited = null;
                }
            }],
            ['remove', T.remove, function (m) {
                theLast = m;
                if (nav) { P.sDelNavFromDB(title(m)); } else { P.sDelWptFromDB(title(m)); }
            }],
            ['airways', T.airways, function (m) { P.sATS(title(m), title(m)); }]
        ];
    },

    open: function (kind, target, containerPoint) {
        this.close();
        this.entries = this.entriesFor(kind);
        this.target = target;
        this.kind = kind;
        var el = document.createElement('div');
        el.className = 'brisanel-menu';
        var self = this;
        for (var i = 0; i < this.entries.length; i++) {
            var item = document.createElement('div');
            item.className = 'brisanel-menu-item';
            item.setAttribute('data-action', this.entries[i][0]);
            item.appendChild(document.createTextNode(this.entries[i][1]));
            item.addEventListener('click', (function (id) {
                return function (e) { e.stopPropagation(); self.choose(id); };
            })(this.entries[i][0]), false);
            el.appendChild(item);
        }
        document.body.appendChild(el);
        var box = brisanelLeaflet.getContainer().getBoundingClientRect();
        var x = box.left + (containerPoint ? containerPoint.x : 0), y = box.top + (containerPoint ? containerPoint.y : 0);
        if (x + el.offsetWidth > window.innerWidth) { x = Math.max(0, window.innerWidth - el.offsetWidth); }
        if (y + el.offsetHeight > window.innerHeight) { y = Math.max(0, window.innerHeight - el.offsetHeight); }
        el.style.left = x + 'px';
        el.style.top = y + 'px';
        this.element = el;
    },
    openForMarker: function (kind, marker, containerPoint) { this.open(kind, marker, containerPoint); },
    close: function () {
        if (this.element && this.element.parentNode) { this.element.parentNode.removeChild(this.element); }
        this.element = null;
        this.target = null;
        this.entries = [];
    },
    // Runs an entry of the open menu; returns false when the menu has no such entry.
    choose: function (id) {
        var target = this.target, entries = this.entries;
        this.close();
        for (var i = 0; i < entries.length; i++) {
            if (entries[i][0] === id) { entries[i][2](target); return true; }
        }
        return false;
    }
};

brisanelLeaflet.on('contextmenu', function (e) { brisanelMenu.open('map', e.latlng, e.containerPoint); });
brisanelLeaflet.on('click movestart zoomstart', function () { brisanelMenu.close(); });
document.addEventListener('keydown', function (e) { if (e.keyCode === 27) { brisanelMenu.close(); } }, false);
document.addEventListener('mousedown', function (e) {
    if (brisanelMenu.element && !brisanelMenu.element.contains(e.target)) { brisanelMenu.close(); }
}, true);

// ---------------------------------------------------------------------------
// Read-only view of the page for tests and diagnostics. With details, the titles and
// information texts of every list are included.
function brisanelMapState(details) {
    var names = ['listApt', 'listVOR', 'listNDBRte', 'listNDBTerm', 'listWptRte', 'listWptTerm', 'listWptVfr'];
    var managers = [ArptMgr, VORMgr, NDBRteMgr, NDBTermMgr, WPTRteMgr, WPTTermMgr, WPTVfrMgr];
    var state = { lists: {}, managers: {}, skipped: brisanelSkipped, countries: brisanelCountryCount,
                  navLoaded: brisanelNavLoaded, wptLoaded: brisanelWptLoaded };
    var i, j;
    for (i = 0; i < names.length; i++) {
        var list = window[names[i]];
        state.lists[names[i]] = list.length;
        if (details) {
            var items = [];
            for (j = 0; j < list.length; j++) {
                var p = list[j].getLatLng();
                items.push({ title: list[j].options.title, info: list[j].options.info, code: list[j].options.code, lat: p.lat, lng: p.lng });
            }
            state[names[i] + 'Items'] = items;
        }
    }
    for (i = 0; i < managers.length; i++) {
        state.managers[managers[i].name] = { shown: managers[i].shown, count: managers[i].count() };
    }
    state.plan = brisanelPlan.state();
    state.planDrawn = brisanelPlanDrawn;
    state.procedure = brisanelProcedure.state();
    // The labels each route drew last, and how many times it has drawn.
    state.planDrawing = { labels: brisanelPlan.renderer.brisanelLabels || [], draws: brisanelPlan.renderer.brisanelDraws || 0 };
    state.procedureDrawing = { labels: brisanelProcedure.renderer.brisanelLabels || [],
                               draws: brisanelProcedure.renderer.brisanelDraws || 0 };
    state.runways = [];
    brisanelRunways.eachLayer(function (line) {
        var ends = line.getLatLngs();
        state.runways.push([ends[0].lat, ends[0].lng, ends[1].lat, ends[1].lng]);
    });
    state.airways = {};
    for (var level in brisanelAirways) {
        if (brisanelAirways.hasOwnProperty(level)) {
            var airways = [];
            brisanelAirways[level].eachLayer(function (line) { airways.push(line.brisanelNames.length); });
            state.airways[level] = { shown: !!brisanelAirwayShown[level], points: airways };
        }
    }
    state.sit = null;
    if (brisanelSit) {
        var s = brisanelSit.getLatLng();
        state.sit = { lat: s.lat, lng: s.lng, type: brisanelSitInfo.type, heading: brisanelSitInfo.heading };
    }
    state.aircraft = null;
    if (brisanelAcft) {
        var a = brisanelAcft.getLatLng();
        state.aircraft = { lat: a.lat, lng: a.lng, label: brisanelAcftInfo.label, heading: brisanelAcftInfo.heading };
    }
    // The symbols of each family and the identifiers drawn in the last frame.
    state.symbols = brisanelMarkerRenderer.brisanelSymbols || {};
    state.labels = brisanelMarkerRenderer.brisanelLabels || [];
    state.theLast = theLast ? theLast.options.title : null;
    state.menu = brisanelMenu.element ? { kind: brisanelMenu.kind, entries: brisanelMenu.entries.map(function (e) { return e[0]; }) } : null;
    var c = brisanelLeaflet.getCenter();
    state.center = { lat: c.lat, lng: c.lng };
    state.zoom = brisanelLeaflet.getZoom();
    return JSON.stringify(state);
}

// Entry points for tests that play the user's part.
var brisanelPage = {
    findMarker: function (title) {
        return brisanelFindMarker(['apt', 'vor', 'ndbRte', 'ndbTerm', 'wptRte', 'wptTerm', 'wptVfr'], String(title));
    },
    openMapMenu: function (lat, lng) {
        var at = L.latLng(lat, lng);
        brisanelMenu.open('map', at, brisanelLeaflet.latLngToContainerPoint(at));
    },
    openMarkerMenu: function (title) {
        var m = this.findMarker(title);
        if (!m) { return false; }
        brisanelMenu.open(brisanelLists[m.options.family].mgr.kind, m, brisanelLeaflet.latLngToContainerPoint(m.getLatLng()));
        return true;
    },
    choose: function (id) { return brisanelMenu.choose(id); },
    // Labels off show the symbols alone, for comparison.
    setLabels: function (on) {
        brisanelLabelsOn = !!on;
        brisanelMarkerRenderer.redrawAll();
    },
    latLngAt: function (x, y) {
        var at = brisanelLeaflet.containerPointToLatLng(L.point(x, y));
        return { lat: at.lat, lng: at.lng };
    },
    containerPoint: function (lat, lng) {
        var p = brisanelLeaflet.latLngToContainerPoint(L.latLng(lat, lng));
        return { x: p.x, y: p.y };
    }
};

brisanelReportView();
