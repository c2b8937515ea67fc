// A stand-in for the system registry: a set of keys that exist. The built-in office stand-ins
// register themselves as version 12; tests put in whatever keys they need.
#pragma once

#include <QString>

#include <set>

namespace tarvik {

enum class RegistryHive { LocalMachine, CurrentUser };

class Registry {
public:
    static Registry& instance();

    // Key paths compare without regard to case or to leading and trailing '\'.
    bool keyExists(RegistryHive hive, const QString& path) const;
    void addKey(RegistryHive hive, const QString& path);
    void removeKey(RegistryHive hive, const QString& path);
    void clear();
    // Back to what the built-in stand-ins register.
    void reset();

private:
    Registry();
    static QString normalized(RegistryHive hive, const QString& path);

    std::set<QString> m_keys;
};

} // namespace tarvik
