/*
 * Tests KxObjBinding, which exposes a TKxObj to the host through the IKxObj interface and maps an
 * interface back to its item. interfaceOf returns the same pointer on each call for one item.
 * itemOf gives the live item behind an interface, or null once that item is gone. Text crosses the
 * interface as CP936 bytes. The tests cover Clone, getters and setters, the project-name length
 * limit, QueryInterface, the parameter-list view, and characters the code page cannot hold.
 */
#include "host/KxObjAdapter.h"
#include "host/KxObjBinding.h"

#include "output/util/Folders.h"
#include "platform/Codepage.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <cstring>

using namespace tarvik;

namespace {

// Turns CP936 bytes from the interface into UTF-8 so they can be compared with literals.
std::string text(const char* cp936) {
    return fromCp936(cp936).toStdString();
}

} // namespace

TEST(Binding, ClonesIdentityButNotTheRest) {
    initFolders(QStringLiteral("/opt/host"));
    auto* source = new TKxObj;
    source->setIndex(5);
    source->setTypeId(7);
    source->setCaption(QStringLiteral("A"));
    source->setDeleted(true);
    source->setModified(true);
    source->setP_index(2);
    source->setIsScheme(true);
    source->setInnerDel(true);
    source->setPrjName(QStringLiteral("P"));
    source->setInnerIndex(9);
    source->ParamList().Add(QStringLiteral("x"), 1);

    IKxObj* clone = KxObjBinding::interfaceOf(*source)->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetIndex(), 5);
    EXPECT_EQ(clone->GetTypeId(), 7);
    EXPECT_EQ(text(clone->GetCaption()), "A");
    EXPECT_TRUE(clone->GetDeleted());
    EXPECT_TRUE(clone->GetModified());
    EXPECT_EQ(clone->GetP_index(), 2);
    EXPECT_EQ(clone->GetInnerIndex(), 0);
    EXPECT_FALSE(clone->GetIsScheme());
    EXPECT_FALSE(clone->GetInnerDel());
    EXPECT_EQ(clone->GetParamList()->Count(), 0);
    // Watches the clone's lifetime, which the delete below shows is tied to the source.
    QPointer<TKxObj> cloneItem = KxObjBinding::itemOf(clone);
    ASSERT_FALSE(cloneItem.isNull());
    EXPECT_EQ(cloneItem->PrjName(), QString());

    // Deleting the source also destroys the clone.
    delete source;
    EXPECT_TRUE(cloneItem.isNull());
    // A dead item's interface is no longer taken for one of ours.
    EXPECT_EQ(KxObjBinding::itemOf(clone), nullptr);
}

TEST(Binding, GettersAndSettersHaveNoSideEffects) {
    TKxObj item;
    IKxObj* object = KxObjBinding::interfaceOf(item);
    EXPECT_EQ(KxObjBinding::interfaceOf(item), object);
    // Setting the caption through the interface does not mark the item modified.
    object->SetCaption(toCp936(QStringLiteral("钢筋支架")).constData());
    EXPECT_EQ(text(object->GetCaption()), "钢筋支架");
    EXPECT_FALSE(object->GetModified());
    object->SetInnerDel(true);
    EXPECT_TRUE(object->GetInnerDel());
    // A null caption reads back as an empty string, not as null.
    object->SetCaption(nullptr);
    EXPECT_STREQ(object->GetCaption(), "");
    // Both calls return -1, so these calls do not track a reference count.
    EXPECT_EQ(object->AddRef(), -1);
    EXPECT_EQ(object->Release(), -1);
}

TEST(Binding, CutsTheProjectNameAt255Bytes) {
    TKxObj item;
    IKxObj* object = KxObjBinding::interfaceOf(item);
    // 140 characters at two bytes each make 280 bytes. The cut at 255 keeps 127 whole characters,
    // 254 bytes, instead of splitting the 128th.
    std::string chinese = toCp936(QString(140, QChar(0x697C))).toStdString(); // 280 bytes
    object->SetPrjName(chinese.c_str());
    EXPECT_EQ(item.PrjName(), QString(127, QChar(0x697C)));
    // Single-byte text is cut at exactly 255 characters.
    std::string plain(300, 'p');
    object->SetPrjName(plain.c_str());
    EXPECT_EQ(item.PrjName(), QString(255, QLatin1Char('p')));
}

TEST(Binding, AnswersItsInterfacesOnly) {
    TKxObj item;
    IKxObj* object = KxObjBinding::interfaceOf(item);
    void* out = nullptr;
    EXPECT_EQ(object->QueryInterface(&IID_IKxObj, &out), TARVIK_S_OK);
    EXPECT_EQ(out, object);
    EXPECT_EQ(object->QueryInterface(&IID_IBaseInterface, &out), TARVIK_S_OK);
    EXPECT_EQ(object->QueryInterface(&IID_IComponentReference, &out), TARVIK_S_OK);
    // The component reference leads back to the TKxObj itself.
    EXPECT_EQ(static_cast<IComponentReference*>(out)->GetComponent(), &item);
    EXPECT_EQ(object->QueryInterface(&IID_IPrjMgr, &out), TARVIK_E_NOINTERFACE);
    // An interface that is not supported also sets the out pointer to null.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(&IID_IKxObj, nullptr), TARVIK_E_POINTER);
}

TEST(Binding, TheParamListIsTheItemsOwn) {
    TKxObj item;
    IKxObj* object = KxObjBinding::interfaceOf(item);
    // Each call returns the same list object, a view of the item's own ParamList.
    IParamList* list = object->GetParamList();
    EXPECT_EQ(object->GetParamList(), list);
    // Writes four entries: text at 0, P_index at 2, and the integer 1 at 3. Index 4 is past the
    // end, so NameAt gives null.
    object->WriteToParamList();
    ASSERT_EQ(list->Count(), 4);
    TParamValue value{};
    ASSERT_TRUE(list->ValueAt(0, &value));
    EXPECT_EQ(value.Kind, TPARAM_TEXT);
    EXPECT_EQ(text(value.Text), "施工安全");
    ASSERT_TRUE(list->ValueAt(3, &value));
    EXPECT_EQ(value.Kind, TPARAM_INTEGER);
    EXPECT_EQ(value.Integer, 1);
    EXPECT_STREQ(list->NameAt(2), "P_index");
    EXPECT_EQ(list->NameAt(4), nullptr);
    // A negative index or a null out pointer makes ValueAt return false.
    EXPECT_FALSE(list->ValueAt(-1, &value));
    EXPECT_FALSE(list->ValueAt(0, nullptr));

    TParamValue number{TPARAM_FLOAT, 0, 2.5, nullptr};
    // The added entries go after the four written ones, so the float lands at index 4. The null
    // value at index 6 becomes an empty Variant.
    list->Add("L", &number);
    TParamValue name{TPARAM_TEXT, 0, 0, "B"};
    list->Add("caption", &name);
    list->Add("empty", nullptr);
    EXPECT_EQ(item.ParamList().Items(4).value, Variant(2.5));
    EXPECT_TRUE(item.ParamList().Items(6).value.isEmpty());
    // Reading back takes the caption from the list's "caption" entry.
    object->ReadFromParamList();
    EXPECT_EQ(item.Caption(), QStringLiteral("B"));
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

TEST(Binding, CharactersOutsideTheCodePageReachTheHostAsQuestionMarks) {
    TKxObj item;
    // The emoji, the won sign and the Thai characters have no CP936 form; each one becomes a
    // single '?'.
    item.setCaption(QStringLiteral("支架\U0001F600A\u20A9"));
    item.ParamList().Add(QStringLiteral("note"), QStringLiteral("\u0E01t\u0E01"));
    IKxObj* object = KxObjBinding::interfaceOf(item);
    EXPECT_EQ(std::string(object->GetCaption()), toCp936(QStringLiteral("支架?A?")).toStdString());
    TParamValue value{};
    ASSERT_TRUE(object->GetParamList()->ValueAt(0, &value));
    EXPECT_STREQ(value.Text, "?t?");
}
