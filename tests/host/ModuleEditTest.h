// The fixture of the tests that edit a module item through EditItem and the real form table: a
// temporary host folder, the steel tables open, and the messages scripted.
#pragma once

#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "modules/Dm.h"

namespace tarvik::test {

class ModuleEditTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        CreateDm(QStringLiteral(TARVIK_DB_FILE));
    }
    void TearDown() override { DestroyDm(); }

    ScriptedMessageService m_messages;
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
};

} // namespace tarvik::test
