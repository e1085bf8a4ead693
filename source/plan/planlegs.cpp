#include "planlegs.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableWidget>
#include <QtMath>

#include <cmath>

#include "cfpwaypoint.h"
#include "geo.h"
#include "scripttext.h"

namespace {
const double kDegToRad = 0.017453292519943295;
const double kRadToDeg = 57.29577951308232;
const double kTwoPi = 6.283185307179586;

QTableWidgetItem *rightItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight);
    return item;
}

QTableWidgetItem *usageItem(const CFpWaypoint &p)
{
    if (p.usage == QLatin1String("airp"))
        return new QTableWidgetItem(QIcon(":/icon/images/Img08.bmp"), QObject::tr("Airport"));
    if (p.usage == QLatin1String("snav"))
        return new QTableWidgetItem(QIcon(p.navaidType == 8 ? ":/icon/images/Img03.bmp"
                                                            : ":/icon/images/Img05.bmp"),
                                    QObject::tr("Navaid"));
    if (p.usage == QLatin1String("uswp"))
        return new QTableWidgetItem(QIcon(":/icon/images/Img12.bmp"), QObject::tr("Waypoint"));
    return nullptr;
}
}

void computePlanLegs(const QList<CFpWaypoint *> &points)
{
    for (int i = 0; i + 1 < points.size(); ++i) {
        CFpWaypoint &p = *points[i];
        const CFpWaypoint &q = *points[i + 1];
        const double latP = p.latitude / 3600 * kDegToRad;
        const double latQ = q.latitude / 3600 * kDegToRad;
        const double dLon = foldLongitudeArcsec(p.longitude) / 3600 * kDegToRad
                            - foldLongitudeArcsec(q.longitude) / 3600 * kDegToRad;

        // Rounding can push the cosine of a zero-length leg just past 1.
        const double cosArc = qBound(-1.0, std::sin(latP) * std::sin(latQ)
                                     + std::cos(latP) * std::cos(latQ) * std::cos(dLon), 1.0);
        p.distance = std::acos(cosArc) * kRadToDeg * 60;

        const double a = std::atan2(std::cos(latQ) * std::sin(dLon),
                                    std::cos(latP) * std::sin(latQ)
                                    - std::sin(latP) * std::cos(latQ) * std::cos(dLon));
        double c = -std::fmod(a, kTwoPi) * kRadToDeg;
        while (c < 0)
            c += 360;
        while (c >= 360)
            c -= 360;
        p.course = c == 0 ? 0.0 : c;   // no -0

        // Whole minutes, truncated; the nudge keeps rounding noise of the arc cosine
        // (59.9999999 nm for a one-degree leg) from costing a minute.
        const double minutes = p.speed == 0 ? 0.0 : p.distance / p.speed * 60;
        p.legTime = std::isfinite(minutes) ? truncToInt(minutes + (minutes < 0 ? -1e-6 : 1e-6)) : 0;

        points[i + 1]->time = p.time;
    }
}

QString planMapScript(const QList<CFpWaypoint *> &points)
{
    QStringList commands{QStringLiteral("clearFP()")};
    for (const CFpWaypoint *p : points) {
        // A nan or inf position would be a script error in the page.
        if (!isSendablePosition(p->latitude, p->longitude))
            continue;
        commands << QStringLiteral("addPointToFp(new google.maps.LatLng(") + jsDegrees(p->latitude)
                        + QLatin1Char(',') + jsDegrees(foldLongitudeArcsec(p->longitude))
                        + QStringLiteral("),") + jsString(p->name) + QLatin1Char(')');
    }
    commands << QStringLiteral("pushFP();");
    return commands.join(QLatin1Char(';'));
}

void fillPlanGrid(QTableWidget *grid, const QList<CFpWaypoint *> &points)
{
    grid->setRowCount(points.size());
    // The header's font-based minimum would make 20-pixel rows taller.
    if (grid->verticalHeader()->minimumSectionSize() > 20)
        grid->verticalHeader()->setMinimumSectionSize(20);
    for (int r = 0; r < points.size(); ++r) {
        const CFpWaypoint &p = *points[r];
        // Only what the plan takes from the grid can be typed in: the altitude of every
        // row but the last (the altitude rule leaves the last point's alone).
        auto put = [grid, r](int column, QTableWidgetItem *item, bool editable = false) {
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, column, item);
        };
        // A usage without icon keeps what the cell held; an empty cell would take typing.
        if (QTableWidgetItem *icon = usageItem(p))
            put(0, icon);
        else if (QTableWidgetItem *kept = grid->item(r, 0))
            kept->setFlags(kept->flags() & ~Qt::ItemIsEditable);
        else
            put(0, new QTableWidgetItem);
        put(1, new QTableWidgetItem(p.ident));
        put(2, new QTableWidgetItem(p.name));
        put(3, rightItem(QStringLiteral("%1").arg(p.frequency, 3, 'f', 3)));
        put(4, rightItem(QStringLiteral("%1").arg(p.speed, 3)));
        const double course = p.course == 0 ? 0.0 : p.course;
        put(5, rightItem(QStringLiteral("%1°").arg(course, 3, 'f', 0)));
        put(6, rightItem(QStringLiteral("%1").arg(p.distance, 5, 'f', 1)));
        put(7, rightItem(QString::number(p.legTime)));
        put(8, rightItem(p.time.toString(QStringLiteral("hh:mm"))));
        put(9, rightItem(QString::number(p.altitude)), r + 1 < points.size());
        grid->setRowHeight(r, 20);
    }
    if (!points.isEmpty())
        grid->setCurrentCell(points.size() - 1, 1);
}
