// Draws the icon collection of the program with QPainter and writes one BMP per icon.
// The pictures are our own: simple chart symbols for the map layers and the commands.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <map>

namespace {

// The drawing functions use literal coordinates for a 24 by 24 square with its centre at (12, 12).
// Changing this size alone resizes the canvas and not the pictures.
constexpr int iconSize = 24;
const QColor background(255, 255, 255);
const QColor airportBlue(20, 60, 170);
const QColor vorBlue(0, 90, 200);
const QColor ndbBrown(150, 70, 20);
const QColor waypointBlack(30, 30, 30);
const QColor terminalMagenta(170, 0, 140);
const QColor vfrGreen(0, 130, 40);

using Drawing = std::function<void(QPainter &)>;

// Round caps reach past both ends of a line by half the pen width, so lines that run near the
// border need that much room.
QPen pen(const QColor &c, qreal width = 1.5)
{
    QPen p(c, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Corners lie on a circle around (12, 12). As y grows downwards, angles run clockwise from the
// right, and -90 puts the first corner on top: three corners with radius 9 give (12, 3), about
// (19.8, 16.5) and about (4.2, 16.5).
QPolygonF regularPolygon(int corners, qreal radius, qreal startDeg)
{
    QPolygonF poly;
    for (int i = 0; i < corners; ++i) {
        const qreal a = (startDeg + 360.0 * i / corners) * M_PI / 180.0;
        poly << QPointF(12 + radius * std::cos(a), 12 + radius * std::sin(a));
    }
    return poly;
}

void airport(QPainter &p)
{
    p.setPen(pen(airportBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.setPen(pen(airportBlue, 3));
    p.drawLine(QPointF(6, 17), QPointF(18, 7));
}

void vor(QPainter &p)
{
    p.setPen(pen(vorBlue, 1.5));
    p.setBrush(QColor(200, 220, 255));
    p.drawPolygon(regularPolygon(6, 9, 0));
    p.setBrush(vorBlue);
    p.drawEllipse(QPointF(12, 12), 2, 2);
}

void ndb(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ndbBrown);
    for (int ring = 0; ring < 2; ++ring) {
        // The outer ring has more dots so that the spacing stays nearly even: about 4.3 pixels
        // along the inner circle and 4.7 along the outer one, for dots 2.2 pixels wide.
        const qreal r = ring == 0 ? 5.5 : 9.0;
        const int dots = ring == 0 ? 8 : 12;
        for (int i = 0; i < dots; ++i) {
            const qreal a = 2 * M_PI * i / dots;
            p.drawEllipse(QPointF(12 + r * std::cos(a), 12 + r * std::sin(a)), 1.1, 1.1);
        }
    }
    p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
}

void ndbLayer(QPainter &p)
{
    ndb(p);
    p.setPen(pen(ndbBrown, 1));
    // ndb() leaves no pen and a brown brush on the painter. Both are set again here, since a
    // filled circle would cover the dots just drawn.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 11, 11);
}

void triangle(QPainter &p, const QColor &c, bool filled)
{
    p.setPen(pen(c, 1.8));
    p.setBrush(filled ? QBrush(c) : QBrush(Qt::NoBrush));
    p.drawPolygon(regularPolygon(3, 9, -90));
}

void waypoint(QPainter &p) { triangle(p, waypointBlack, false); }
void terminalWaypoint(QPainter &p) { triangle(p, terminalMagenta, true); }

void vfrWaypoint(QPainter &p)
{
    p.setPen(pen(vfrGreen, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, 14, 14));
    p.drawLine(QPointF(8, 8), QPointF(12, 16));
    p.drawLine(QPointF(12, 16), QPointF(16, 8));
}

void procedurePoint(QPainter &p)
{
    p.setPen(pen(terminalMagenta, 1.8));
    p.setBrush(Qt::NoBrush);
    // A start angle of 0 gives a diamond with corners right, bottom, left and top. The line below
    // joins its top corner (12, 3) to its bottom corner (12, 21).
    p.drawPolygon(regularPolygon(4, 9, 0));
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
}

void runwayEnd(QPainter &p)
{
    p.setPen(pen(waypointBlack, 1));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(8, 2, 8, 20));
    p.setPen(pen(Qt::white, 1));
    // Gives three short dashes, at y = 4, 7 and 10, which leaves the lower part free for the cross
    // line at y = 19.
    for (int y = 4; y < 12; y += 3)
        p.drawLine(QPointF(12, y), QPointF(12, y + 1.5));
    p.drawLine(QPointF(9, 19), QPointF(15, 19));
}

void centreOn(QPainter &p)
{
    p.setPen(pen(QColor(200, 30, 30), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 6, 6);
    p.drawLine(QPointF(12, 2), QPointF(12, 8));
    p.drawLine(QPointF(12, 16), QPointF(12, 22));
    p.drawLine(QPointF(2, 12), QPointF(8, 12));
    p.drawLine(QPointF(16, 12), QPointF(22, 12));
}

void fullScreen(QPainter &p)
{
    p.setPen(pen(waypointBlack, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 5, 18, 14));
    p.setPen(pen(waypointBlack, 2));
    p.drawLine(QPointF(6, 8), QPointF(10, 8));
    p.drawLine(QPointF(6, 8), QPointF(6, 11));
    p.drawLine(QPointF(18, 16), QPointF(14, 16));
    p.drawLine(QPointF(18, 16), QPointF(18, 13));
}

void controlZone(QPainter &p)
{
    QPen dashed = pen(QColor(0, 110, 180), 1.6);
    // The style is set on a local copy of the pen, because pen() itself makes solid ones.
    dashed.setStyle(Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(QColor(210, 235, 255));
    QPolygonF zone;
    zone << QPointF(4, 8) << QPointF(11, 3) << QPointF(20, 6) << QPointF(21, 16) << QPointF(12, 21)
         << QPointF(4, 17);
    p.drawPolygon(zone);
}

// The order of painting matters: the lines come first, then the white circles cover the ends of
// the line in colour c. The second line is always green, crosses the first at (12, 12) and gets no
// circles.
void airway(QPainter &p, const QColor &c, bool twoLines)
{
    p.setPen(pen(c, 2));
    p.drawLine(QPointF(3, 18), QPointF(21, 6));
    if (twoLines) {
        p.setPen(pen(QColor(0, 120, 60), 2));
        p.drawLine(QPointF(3, 6), QPointF(21, 18));
    }
    p.setPen(pen(c, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(3, 18), 2, 2);
    p.drawEllipse(QPointF(21, 6), 2, 2);
}

void lowAirway(QPainter &p) { airway(p, QColor(0, 120, 60), false); }
void highAirway(QPainter &p) { airway(p, QColor(30, 60, 190), false); }
void mixedAirway(QPainter &p) { airway(p, QColor(30, 60, 190), true); }

// The collection's other places carry a plain numbered tile.
void numbered(QPainter &p, int number)
{
    p.setPen(pen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(2, 2, 20, 20), 3, 3);
    QFont f;
    // A size in pixels keeps the digits the same height whatever the screen resolution; a size in
    // points would depend on it.
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QString::number(number));
}

} // namespace

int main(int argc, char **argv)
{
    // Text drawing with QFont needs a QGuiApplication. It also takes the options it knows, such as
    // -platform, out of argc and argv, so the count is checked only afterwards.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: makeicons <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath() makes missing parent folders too, so a nested output path works in one run.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        err << "cannot make " << out.path() << "\n";
        return 1;
    }

    // The key is the number in the file name. Numbers without an entry fall through to numbered(),
    // so a picture can be added here without touching the loop, as long as its key is at most 38.
    const std::map<int, Drawing> drawings = {
        {0, centreOn},   {3, ndb},          {5, vor},         {6, ndbLayer},
        {8, airport},    {9, fullScreen},   {10, runwayEnd},  {12, waypoint},
        {13, terminalWaypoint}, {27, controlZone}, {33, vfrWaypoint}, {35, procedurePoint},
        {36, lowAirway}, {37, highAirway},  {38, mixedAirway},
    };

    for (int i = 0; i <= 38; ++i) {
        QImage image(iconSize, iconSize, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and RGB32 has no transparency, so the whole square
        // is painted before anything is drawn on it.
        image.fill(background);
        {
            // The painter lives in its own block so that it has finished with the image before
            // save() reads it.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const auto it = drawings.find(i);
            if (it != drawings.end())
                it->second(p);
            else
                numbered(p, i);
        }
        // The number is padded to two digits with zeros: 3 gives Img03.bmp and 27 gives Img27.bmp.
        const QString name = out.filePath(QStringLiteral("Img%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
        // The first file that cannot be written ends the run; icons already saved stay in the
        // folder.
        if (!image.save(name, "BMP")) {
            err << "cannot write " << name << "\n";
            return 1;
        }
    }
    return 0;
}
