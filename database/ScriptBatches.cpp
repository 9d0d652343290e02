#include "ScriptBatches.h"

namespace leaf::schema {

static bool isGoLine(const QString &line)
{
    return line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0;
}

QStringList splitBatches(const QString &script)
{
    QString text = script;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();   // the end of the last line, not a line of its own

    QStringList batches;
    QStringList current;
    bool open = false;
    auto finish = [&] {
        const QString batch = current.join(u' ');
        if (!batch.trimmed().isEmpty())
            batches << batch;
        current.clear();
        open = false;
    };
    for (const QString &line : lines) {
        if (isGoLine(line)) {
            // A GO right after another GO ends nothing: there is no batch
            // to run, and running "GO" itself would only fail.
            if (open)
                finish();
            continue;
        }
        current << line;
        open = true;
    }
    if (open)
        finish();
    return batches;
}

} // namespace leaf::schema
