// The host contract as a foreign host sees it: this file includes only the public header.
#include <tarvik/tarvik.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// "施工安全" in code page 936.
const std::string kDefaultCaption = "\xCA\xA9\xB9\xA4\xB0\xB2\xC8\xAB";

struct Window {
    std::vector<std::string> reports;
    std::vector<uint32_t> byteCounts;
    THostWindow handle{&Window::receive, this};

    static void receive(void* context, uintptr_t sender, const TCopyDataStruct* data) {
        auto* self = static_cast<Window*>(context);
        EXPECT_EQ(sender, 0u);
        EXPECT_EQ(data->Identifier, 0u);
        self->reports.emplace_back(static_cast<const char*>(data->Data));
        self->byteCounts.push_back(data->ByteCount);
    }
};

class Contract : public ::testing::Test {
protected:
    void SetUp() override {
        m_library = dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_getPrjMgr = reinterpret_cast<TGetPrjMgrProc>(dlsym(m_library, TARVIK_EXPORT_NAME));
        ASSERT_NE(m_getPrjMgr, nullptr);
        m_getPrjMgr(&m_manager, nullptr, &m_window.handle);
        ASSERT_NE(m_manager, nullptr);
    }

    std::vector<std::pair<std::string, TParamValue>> capture(IKxObj* item) {
        item->WriteToParamList();
        IParamList* list = item->GetParamList();
        std::vector<std::pair<std::string, TParamValue>> entries;
        for (int32_t i = 0; i < list->Count(); ++i) {
            std::string name = list->NameAt(i);
            TParamValue value{};
            EXPECT_TRUE(list->ValueAt(i, &value));
            if (value.Kind == TPARAM_TEXT) {
                m_texts.push_back(value.Text); // the host keeps its own copy
                value.Text = nullptr;
            }
            entries.emplace_back(name, value);
        }
        return entries;
    }

    void* m_library = nullptr;
    TGetPrjMgrProc m_getPrjMgr = nullptr;
    IPrjMgr* m_manager = nullptr;
    Window m_window;
    std::vector<std::string> m_texts;
};

} // namespace

TEST_F(Contract, EveryCallGivesTheSameManager) {
    IPrjMgr* again = nullptr;
    Window second;
    m_getPrjMgr(&again, nullptr, &second.handle);
    EXPECT_EQ(again, m_manager);
    m_getPrjMgr(nullptr, nullptr, &second.handle); // no place for the result: ignored

    // The latest host window receives the reports.
    m_manager->EditItem(nullptr);
    EXPECT_TRUE(m_window.reports.empty());
    ASSERT_EQ(second.reports.size(), 1u);
    const std::string& report = second.reports[0];
    EXPECT_EQ(report.rfind("EditItem was given no item$Operation: IPrjMgr.EditItem\r\n", 0), 0u)
        << report;
    EXPECT_EQ(second.byteCounts[0], report.size() + 1);
}

TEST_F(Contract, TheManagerAnswersItsInterfaces) {
    void* out = nullptr;
    EXPECT_EQ(m_manager->QueryInterface(&IID_IPrjMgr, &out), TARVIK_S_OK);
    EXPECT_EQ(out, m_manager);
    EXPECT_EQ(m_manager->QueryInterface(&IID_IBaseInterface, &out), TARVIK_S_OK);
    EXPECT_EQ(m_manager->QueryInterface(&IID_IComponentReference, &out), TARVIK_S_OK);
    auto* reference = static_cast<IComponentReference*>(out);
    EXPECT_NE(reference->GetComponent(), nullptr);
    EXPECT_EQ(reference->QueryInterface(&IID_IPrjMgr, &out), TARVIK_S_OK);
    EXPECT_EQ(out, m_manager);
    EXPECT_EQ(m_manager->QueryInterface(&IID_IKxObj, &out), TARVIK_E_NOINTERFACE);
    EXPECT_EQ(m_manager->AddRef(), -1);
    EXPECT_EQ(m_manager->Release(), -1);
    EXPECT_STREQ(m_manager->GetDllDescription(), "3.5.0.12");
    static const char description[] = "host text";
    m_manager->SetDllDescription(description);
    EXPECT_EQ(m_manager->GetDllDescription(), description);
    EXPECT_FALSE(m_manager->GetModified());
    m_manager->SetModified(true);
    EXPECT_TRUE(m_manager->GetModified());
    m_manager->NotifyItem(42, nullptr);
    EXPECT_TRUE(m_window.reports.empty());
}

TEST_F(Contract, ItemsAreNumberedListedAndDropped) {
    // The staged configuration: project 1, folder 2, recycle bin 3, modules 101 to 104.
    IKxObj* a = m_manager->CreateItem(1);
    IKxObj* b = m_manager->CreateItem(2);
    IKxObj* c = m_manager->CreateItem(3);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetInnerIndex(), 0);
    EXPECT_EQ(b->GetInnerIndex(), 1);
    EXPECT_EQ(c->GetInnerIndex(), 2);
    EXPECT_EQ(b->GetTypeId(), 2);
    EXPECT_EQ(m_manager->CreateItem(5), nullptr);
    EXPECT_EQ(m_manager->CreateItem(-1), nullptr);

    b->SetInnerDel(true);
    m_manager->RemoveInnerDeleted();
    IKxObj* d = m_manager->CreateItem(1);
    EXPECT_EQ(d->GetInnerIndex(), 1);
    EXPECT_EQ(b->GetTypeId(), 2); // a dropped item stays usable

    IKxObj* bare = m_manager->CreateBaseItem();
    EXPECT_EQ(bare->GetInnerIndex(), 0);
    EXPECT_EQ(bare->GetTypeId(), 1);
    EXPECT_EQ(bare->GetIndex(), -1);

    // A bare item has no form: the edit shows nothing and changes nothing.
    m_manager->EditItem(a);
    EXPECT_FALSE(a->GetModified());
    a->SetModified(true);
    m_manager->EditItem(a);
    EXPECT_TRUE(a->GetModified());
    EXPECT_TRUE(m_window.reports.empty());
}

TEST_F(Contract, ABareItemWritesTheFourBaseEntries) {
    IKxObj* item = m_manager->CreateItem(1);
    auto entries = capture(item);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].first, "caption");
    EXPECT_EQ(entries[0].second.Kind, TPARAM_TEXT);
    EXPECT_EQ(m_texts[0], kDefaultCaption);
    const char* names[] = {"index", "P_index", "typeid"};
    const int values[] = {-1, -1, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i + 1].first, names[i]);
        EXPECT_EQ(entries[i + 1].second.Kind, TPARAM_INTEGER);
        EXPECT_EQ(entries[i + 1].second.Integer, values[i]);
    }

    TParamValue b{TPARAM_TEXT, 0, 0, "B"};
    item->GetParamList()->Add("caption", &b);
    EXPECT_TRUE(item->ReadFromParamList());
    EXPECT_STREQ(item->GetCaption(), "B");
    EXPECT_FALSE(item->GetModified());
}

TEST_F(Contract, AnItemSurvivesCaptureAndRestore) {
    IKxObj* item = m_manager->CreateItem(2);
    item->SetCaption("\xB8\xD6\xBD\xEE"); // 钢筋
    item->SetIndex(12);
    item->SetP_index(3);
    auto entries = capture(item);

    IKxObj* restored = m_manager->CreateItem(2);
    IParamList* list = restored->GetParamList();
    size_t text = 0;
    for (auto& [name, value] : entries) {
        if (value.Kind == TPARAM_TEXT) {
            value.Text = m_texts[text++].c_str();
        }
        list->Add(name.c_str(), &value);
    }
    EXPECT_TRUE(restored->ReadFromParamList());
    EXPECT_STREQ(restored->GetCaption(), "\xB8\xD6\xBD\xEE");
    EXPECT_EQ(restored->GetIndex(), 12);
    EXPECT_EQ(restored->GetP_index(), 3);
    EXPECT_EQ(restored->GetTypeId(), 2);
    EXPECT_EQ(restored->GetInnerIndex(), 1); // a new inner index, not the stored one
}

TEST_F(Contract, CloneCopiesIdentity) {
    IKxObj* item = m_manager->CreateItem(1);
    item->SetIndex(5);
    item->SetTypeId(7);
    item->SetCaption("A");
    item->SetDeleted(true);
    item->SetPrjName("project");
    IKxObj* clone = item->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, item);
    EXPECT_EQ(clone->GetIndex(), 5);
    EXPECT_EQ(clone->GetTypeId(), 7);
    EXPECT_STREQ(clone->GetCaption(), "A");
    EXPECT_TRUE(clone->GetDeleted());
    EXPECT_EQ(clone->GetInnerIndex(), 0);
    void* out = nullptr;
    EXPECT_EQ(clone->QueryInterface(&IID_IKxObj, &out), TARVIK_S_OK);
    EXPECT_EQ(out, clone);
    // A deleted item is never edited; a clone is not listed. Neither is an error.
    m_manager->EditItem(clone);
    EXPECT_TRUE(m_window.reports.empty());
}

TEST_F(Contract, AnInterfaceTheHostMadeIsRefused) {
    IKxObj* real = m_manager->CreateItem(1);
    // A host object that only looks like an item.
    struct Impostor {
        void* vtable;
    } impostor{nullptr};
    m_manager->EditItem(reinterpret_cast<IKxObj*>(&impostor));
    ASSERT_EQ(m_window.reports.size(), 1u);
    EXPECT_EQ(m_window.reports[0].rfind("EditItem was given an item this plug-in did not make$", 0),
              0u);
    real->WriteReport(nullptr);
    EXPECT_EQ(m_window.reports.size(), 1u);
}

TEST(ContractLifecycle, LoadAndUnloadWithoutEverAskingForTheManager) {
    void* library = dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(dlclose(library), 0);
}

TEST(ContractLifecycle, UnloadAfterUse) {
    void* library = dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto getPrjMgr = reinterpret_cast<TGetPrjMgrProc>(dlsym(library, TARVIK_EXPORT_NAME));
    IPrjMgr* manager = nullptr;
    getPrjMgr(&manager, nullptr, nullptr);
    ASSERT_NE(manager, nullptr);
    IKxObj* item = manager->CreateItem(1);
    ASSERT_NE(item, nullptr);
    manager->EditItem(nullptr); // a report with no host window goes nowhere
    EXPECT_EQ(dlclose(library), 0);
}
