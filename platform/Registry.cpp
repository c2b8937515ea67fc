#include "Registry.h"

namespace tarvik {

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

Registry::Registry() {
    reset();
}

QString Registry::normalized(RegistryHive hive, const QString& path) {
    QString key = path.toUpper();
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (key.startsWith(QLatin1Char('\\'))) {
        key.remove(0, 1);
    }
    while (key.endsWith(QLatin1Char('\\'))) {
        key.chop(1);
    }
    return (hive == RegistryHive::LocalMachine ? QStringLiteral("HKLM\\")
                                               : QStringLiteral("HKCU\\")) +
           key;
}

bool Registry::keyExists(RegistryHive hive, const QString& path) const {
    return m_keys.count(normalized(hive, path)) > 0;
}

void Registry::addKey(RegistryHive hive, const QString& path) {
    // A key exists together with every key above it.
    QString key = normalized(hive, path);
    for (qsizetype at = key.indexOf(QLatin1Char('\\')); at > 0;
         at = key.indexOf(QLatin1Char('\\'), at + 1)) {
        m_keys.insert(key.left(at));
    }
    m_keys.insert(key);
}

void Registry::removeKey(RegistryHive hive, const QString& path) {
    QString key = normalized(hive, path);
    QString below = key + QLatin1Char('\\');
    std::erase_if(m_keys, [&](const QString& k) { return k == key || k.startsWith(below); });
}

void Registry::clear() {
    m_keys.clear();
}

void Registry::reset() {
    clear();
    addKey(RegistryHive::LocalMachine,
           QStringLiteral("\\SoftWare\\Microsoft\\Office\\12.0\\Word\\InstallRoot\\"));
    addKey(RegistryHive::LocalMachine,
           QStringLiteral("\\SoftWare\\Microsoft\\Office\\12.0\\Excel\\InstallRoot\\"));
}

} // namespace tarvik
