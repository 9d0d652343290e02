#include "TillSql.h"

namespace leaf::till::sql {

QString keyIf(const QString &condition, const QString &key)
{
    return QStringLiteral("CASE WHEN %1 THEN %2 END").arg(condition, key);
}

QString likeContains()
{
    return QStringLiteral(" LIKE ? ESCAPE '!'");
}

QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

} // namespace leaf::till::sql
