// A test whose plug-in folders lie below a fresh temporary host folder, with the defaults file
// written as the plug-in reads it.
#pragma once

#include "TestSupport.h"

#include "framework/Defaults.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvik::test {

class HostFolderTest : public ::testing::Test {
protected:
    void SetUp() override { initFolders(m_host.path()); }
    // Writes "update.ini" in the tmp folder, in code page 936.
    void writeDefaults(const QString& text) {
        QDir().mkpath(TmpFolder());
        writeFile(defaultsFilePath(), toCp936(text));
    }
    QTemporaryDir m_host;
};

} // namespace tarvik::test
