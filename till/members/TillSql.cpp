/*
 * Builds a LIKE clause and its matching pattern, both using '!' as the escape character.
 */
#include "TillSql.h"

namespace leaf::till::sql {

QString likeContains()
{
    return QStringLiteral(" LIKE ? ESCAPE '!'");
}

QString containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    // Example: "5%_off" becomes "%5!%!_off%".
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

} // namespace leaf::till::sql
