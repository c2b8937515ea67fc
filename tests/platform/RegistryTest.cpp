#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(Registry, KnowsKeysAndTheKeysAboveThem) {
    Registry& registry = Registry::instance();
    registry.clear();
    registry.addKey(RegistryHive::LocalMachine, QStringLiteral("\\SoftWare\\A\\B\\"));
    EXPECT_TRUE(registry.keyExists(RegistryHive::LocalMachine, QStringLiteral("software\\a\\b")));
    EXPECT_TRUE(registry.keyExists(RegistryHive::LocalMachine, QStringLiteral("\\SOFTWARE\\A\\")));
    EXPECT_FALSE(registry.keyExists(RegistryHive::CurrentUser, QStringLiteral("SoftWare\\A\\B")));
    registry.removeKey(RegistryHive::LocalMachine, QStringLiteral("SoftWare\\A"));
    EXPECT_FALSE(registry.keyExists(RegistryHive::LocalMachine, QStringLiteral("SoftWare\\A\\B")));
    EXPECT_TRUE(registry.keyExists(RegistryHive::LocalMachine, QStringLiteral("SoftWare")));
    registry.reset();
}
