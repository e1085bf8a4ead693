#ifndef NAVBLOCK_H
#define NAVBLOCK_H

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <limits>

// The block the simulator fills with the state of the user's aircraft. Only the first
// 80 bytes are read; the simulator makes the block 256 bytes long.
struct NavBlock
{
    std::uint8_t unread0[32];
    double latitudeArcsec;   // north positive
    double longitudeArcsec;  // east positive, any range
    std::uint8_t unread1[16];
    double headingDeg;
    std::uint8_t unread2[8];
};

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559, "doubles must be IEEE 754");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the block holds little-endian doubles");
static_assert(offsetof(NavBlock, latitudeArcsec) == 32, "latitude at byte 32");
static_assert(offsetof(NavBlock, longitudeArcsec) == 40, "longitude at byte 40");
static_assert(offsetof(NavBlock, headingDeg) == 64, "heading at byte 64");
static_assert(sizeof(NavBlock) == 80, "the program maps 80 bytes");

const qint64 navBlockSize = 256;
const qint64 navBlockViewSize = sizeof(NavBlock);

// The simulator's name for the block.
inline QString navBlockName()
{
    return QStringLiteral("Local\\ArvandelToNavigation");
}

#endif // NAVBLOCK_H
