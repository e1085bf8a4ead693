#include "ciodatabase.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariant>

namespace {

// printf "%.<n>g" text of v with the fewest digits n, from digits up, that
// reads back as v: an import gives back the stored value, and a value that
// digits already gave whole keeps the text it always had.
QString realText(double v, int digits)
{
    for (int n = digits; n < 17; ++n) {
        const QString text = QString::number(v, 'g', n);
        if (text.toDouble() == v)
            return text;
    }
    return QString::number(v, 'g', 17);
}

// Text of a value in the generic row text.
QString genericText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return realText(v.toDouble(), 15);
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

} // namespace

CIODataBase::CIODataBase() : QObject(nullptr), settings(nullptr) {}

CIODataBase::~CIODataBase() = default;

int CIODataBase::fieldsNeeded(const QSqlQuery &query, int last)
{
    // The first three fields are not column values. With last = 6 and five values known to the
    // query, the larger of 7 and 8 asks for 8 fields.
    return qMax(last + 1, 3 + query.boundValues().size());
}

bool CIODataBase::bindFields(QSqlQuery &query, const QStringList &fields, int last)
{
    return bindFields(query, fields, last, fieldsNeeded(query, last));
}

bool CIODataBase::bindFields(QSqlQuery &query, const QStringList &fields, int last, int needed)
{
    if (fields.size() < needed)
        return false;
    for (int i = 3; i <= last; ++i)
        query.addBindValue(fields.at(i).isNull() ? QString(QLatin1String("")) : fields.at(i),
                           QSql::In);
    return true;
}

QString CIODataBase::queryRowToCsv(QSqlQuery &query)
{
    // A row of 5, NULL and x gives "5;;x;"; a query that stands on no row gives ";;;" for the same
    // columns.
    const int n = query.record().count();
    const bool onRow = query.isValid();
    QString text;
    for (int i = 0; i < n; ++i) {
        if (onRow)
            text += genericText(query.value(i));
        text += QLatin1Char(';');
    }
    return text;
}

QString CIODataBase::modelRowToCsv(const QSqlQueryModel &model, int row)
{
    const int n = model.columnCount();
    if (n <= 0)
        return QString();
    const bool inside = row >= 0 && row < model.rowCount();
    const QSqlRecord record = inside ? model.record(row) : QSqlRecord();
    QString text;
    for (int i = 0; i < n; ++i) {
        if (inside)
            text += genericText(record.value(i));
        text += QLatin1Char(';');
    }
    return text;
}

// The text has exactly count values: two fields a and b with count 4 give "a;b;;;", and surplus
// fields are dropped.
QString CIODataBase::recordToCsv(const QSqlRecord &record, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i < record.count())
            text += genericText(record.value(i));
        text += QLatin1Char(';');
    }
    return text;
}

// conversions: one letter per column, in column order:
// 'T' text, 'I' integer, 'R' real, 'B' blob.
QString CIODataBase::fixedRowText(QSqlQuery &query, const char *conversions)
{
    const bool onRow = query.isValid();
    QStringList values;
    for (int i = 0; conversions[i]; ++i) {
        const QVariant v = onRow ? query.value(i) : QVariant();
        const bool null = !v.isValid() || v.isNull();
        switch (conversions[i]) {
        case 'I':
            values << QString::number(null ? 0 : v.toLongLong());
            break;
        case 'R':
            values << realText(null ? 0.0 : v.toDouble(), 6);
            break;
        case 'B':
            values << (null ? QString() : QString::fromLatin1(v.toByteArray().toHex()));
            break;
        default:
            values << (null ? QString() : v.toString());
            break;
        }
    }
    return values.join(QLatin1Char(';'));
}

QString CIODataBase::modRowToCsv(QSqlQuery &query)
{
    // name Type tsp ntex ftop fbot lod nvtx nind vtab ntab ttab xtab
    return fixedRowText(query, "TIITRRIIIBBBB");
}

QString CIODataBase::textureRowToCsv(QSqlQuery &query)
{
    // xname wd ht tex
    return fixedRowText(query, "TIIB");
}

QString CIODataBase::lightRowToCsv(QSqlQuery &query)
{
    // aKey Type Txtr sCol sPm1 sPm2 Nbs vTab
    return fixedRowText(query, "TIIIIIIB");
}

QString CIODataBase::paveRowToCsv(QSqlQuery &query)
{
    // aKey Type aUse Nbvt vTab
    return fixedRowText(query, "TIIIB");
}

// After the key, each number is followed by its blob, so the letters alternate.
QString CIODataBase::arcsRowToCsv(QSqlQuery &query)
{
    // aKey dim1 tkoEdge dim2 tkoPath dim3 lndEdge dim4 lndPath
    return fixedRowText(query, "TIBIBIBIB");
}
