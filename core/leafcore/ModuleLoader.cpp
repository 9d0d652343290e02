/*
 * Finds module plug-in libraries in a folder and loads their root objects, turning each failure
 * into a ModuleError whose message names the library.
 */
#include "ModuleLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace leaf::core {

QString moduleFileName(const QString &folder, const QString &library)
{
#if defined(Q_OS_WIN)
    const QString file = library + QStringLiteral(".dll");
#else
    const QString file = QStringLiteral("lib") + library + QStringLiteral(".so");
#endif
    return QDir(folder).filePath(file);
}

QObject *loadModuleObject(const QString &folder, const QString &library, const QString &className)
{
    const QString fileName = moduleFileName(folder, library);
    // Checked first so that a missing file gets its own message rather than a loader error.
    if (!QFileInfo::exists(fileName))
        throw ModuleError(QStringLiteral("找不到模块库 %1（%2）").arg(library, QDir::toNativeSeparators(fileName)));
    QPluginLoader loader(fileName);
    // Reads the plug-in's metadata without instantiating it, so a library with the wrong id is
    // rejected before any of its objects is created.
    const QString id = loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("id")).toString();
    if (id != className)
        throw ModuleError(QStringLiteral("模块库 %1 不是 %2 模块（%3）")
                              .arg(library, className, loader.errorString()));
    QObject *object = loader.instance();
    if (!object)
        throw ModuleError(QStringLiteral("无法加载模块库 %1：%2").arg(library, loader.errorString()));
    return object;
}

} // namespace leaf::core
