/*
 * Implements leafctl, a command-line client that runs one remote operation and exits. It parses
 * options, reads a password from an environment variable or a file, connects and logs in. It then
 * runs one call, query or exec and prints the result to stdout. Problems go to stderr, and each
 * path returns an ExitCode.
 */
#include "LeafCtl.h"

#include "money/Money.h"
#include "remote/RemoteConnection.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace leaf::ctl {

namespace {

const char *const kUsage =
    "usage: leafctl [--host HOST[:PORT]] --user NAME (--password-env VAR | --password-file FILE) COMMAND\n"
    "  call METHOD [ARG...]   call a custom method by name; first line the result, then each out value as NAME=VALUE\n"
    "  query SQL [PARAM...]   read through dspCommon; first line the column names, then one tab-separated line per row (NULL as \\N)\n"
    "  exec SQL [PARAM...]    execute through dspCommon; prints the number of rows affected\n";

// Function-local statics give one stream per channel, created on first use; text is buffered until
// flushed.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Always returns BadUsage; an empty problem prints only the usage text.
int usage(const QString &problem)
{
    if (!problem.isEmpty())
        err() << "leafctl: " << problem << "\n";
    err() << kUsage;
    err().flush();
    return BadUsage;
}

// Maps nonzero login result codes to messages; run treats 0 as success, and unlisted codes get the
// generic text.
QString loginMessage(int code)
{
    switch (code) {
    case 1: return QStringLiteral("此帐号不存在！");
    case 2: return QStringLiteral("密码不正确！");
    case 3: return QStringLiteral("此帐号已经失效！");
    case 4: return QStringLiteral("获取用户权限失效！");
    default: return QStringLiteral("登录失败");
    }
}

bool readPassword(const QCommandLineParser &p, const QCommandLineOption &env, const QCommandLineOption &file, QString *password, QString *problem)
{
    // Equal when both options or neither are given; exactly one must be set.
    if (p.isSet(env) == p.isSet(file)) {
        *problem = QStringLiteral("give exactly one of --password-env and --password-file");
        return false;
    }
    if (p.isSet(env)) {
        const QByteArray name = p.value(env).toLocal8Bit();
        // Tells an unset variable from an empty one; a set but empty variable is accepted as an
        // empty password.
        if (!qEnvironmentVariableIsSet(name.constData())) {
            *problem = QStringLiteral("environment variable %1 is not set").arg(p.value(env));
            return false;
        }
        *password = qEnvironmentVariable(name.constData());
        return true;
    }
    QFile f(p.value(file));
    if (!f.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot read password file %1: %2").arg(f.fileName(), f.errorString());
        return false;
    }
    // Only the first line is kept and a trailing CR is dropped, so "secret\r\nmore" gives
    // "secret".
    QString text = QString::fromUtf8(f.readAll());
    const qsizetype newline = text.indexOf(u'\n');
    if (newline >= 0)
        text.truncate(newline);
    if (text.endsWith(u'\r'))
        text.chop(1);
    *password = text;
    return true;
}

// Every parameter is passed on as a QString.
QVariantList toArguments(const QStringList &texts)
{
    QVariantList v;
    for (const QString &t : texts)
        v.append(t);
    return v;
}

} // namespace

QString formatValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("\\N");
    QString text;
    // Checked in this order: Money as its own text, QDateTime with milliseconds, bool as 1 or 0,
    // bytes as hex, and anything else through toString.
    if (value.metaType().id() == qMetaTypeId<Money>())
        text = value.value<Money>().toString();
    else if (value.metaType().id() == QMetaType::QDateTime)
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    else if (value.metaType().id() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    else if (value.metaType().id() == QMetaType::QByteArray)
        text = QString::fromLatin1(value.toByteArray().toHex());
    else
        text = value.toString();
    // Backslashes are escaped first; otherwise the backslashes added for tab and line breaks would
    // be doubled again. A tab becomes \t, while a literal backslash-t becomes \\t.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\t', QStringLiteral("\\t"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r"));
    return text;
}

int run(const QStringList &arguments)
{
    QCommandLineParser p;
    // Everything after the command word is positional, so a parameter such as "--host" after the
    // SQL is passed through instead of parsed as an option.
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption host(QStringLiteral("host"), QString(), QStringLiteral("HOST[:PORT]"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption passwordEnv(QStringLiteral("password-env"), QString(), QStringLiteral("VAR"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, QString());
    p.addOptions({ host, user, passwordEnv, passwordFile, help });
    if (!p.parse(arguments))
        return usage(p.errorText());
    // Checked before --user and the password, so help works without them and exits with Ok.
    if (p.isSet(help)) {
        out() << kUsage;
        return Ok;
    }
    if (!p.isSet(user))
        return usage(QStringLiteral("--user is required"));
    QString password, problem;
    if (!readPassword(p, passwordEnv, passwordFile, &password, &problem))
        return usage(problem);
    const QStringList positional = p.positionalArguments();
    if (positional.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString command = positional.first();
    if (command != u"call" && command != u"query" && command != u"exec")
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));
    if (positional.size() < 2)
        return usage(QStringLiteral("%1 needs %2").arg(command, command == u"call" ? QStringLiteral("a method name") : QStringLiteral("a statement")));
    // Parameters are the positional arguments after the command word and its method or statement.
    const QVariantList params = toArguments(positional.mid(2));

    RemoteConnection connection;
    QString error;
    if (!connection.connectTo(p.value(host), &error)) {
        err() << "leafctl: cannot reach " << p.value(host) << ": " << error << "\n";
        // A failed connection exits with ServerRefused, like a server-side error.
        return ServerRefused;
    }
    try {
        const CallResult login = connection.login(p.value(user), password);
        const int code = login.result.toInt();
        if (code != 0) {
            err() << code << " " << loginMessage(code) << "\n";
            return LoginFailed;
        }
        // A login result of 0 means success; anything else exits with LoginFailed before the
        // command runs.
        if (command == u"call") {
            const CallResult r = connection.call(positional.at(1), params);
            out() << formatValue(r.result) << "\n";
            for (const auto &[name, value] : r.outValues)
                out() << name << "=" << formatValue(value) << "\n";
        } else if (command == u"query") {
            const DataPacket packet = connection.query(positional.at(1), params);
            QStringList names;
            for (const Column &c : packet.columns)
                names.append(c.name);
            // The header line is printed even when the query returns no rows.
            out() << names.join(u'\t') << "\n";
            for (const QVariantList &row : packet.rows) {
                QStringList cells;
                cells.reserve(row.size());
                for (const QVariant &v : row)
                    cells.append(formatValue(v));
                out() << cells.join(u'\t') << "\n";
            }
        } else {
            out() << connection.exec(positional.at(1), params) << "\n";
        }
    } catch (const RemoteError &e) {
        out().flush();
        err() << e.message() << "\n";
        return ServerRefused;
    }
    out().flush();
    return Ok;
}

} // namespace leaf::ctl
