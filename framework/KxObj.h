// The common base of every calculation item: identity and bookkeeping for the host and the
// manager, the three lists through which an item exchanges data, and the operations each
// calculation module overrides.
#pragma once

#include "MyList.h"
#include "ReportValue.h"

#include <QObject>
#include <QString>

#include <memory>

namespace tarvik {

class RichEdit;

class TKxObj : public QObject {
    Q_OBJECT
    Q_PROPERTY(int InnerIndex READ InnerIndex WRITE setInnerIndex)
    Q_PROPERTY(int P_index READ P_index WRITE setP_index)
    Q_PROPERTY(int Index READ Index WRITE setIndex)
    Q_PROPERTY(int TypeId READ TypeId WRITE setTypeId)
    Q_PROPERTY(bool Modified READ Modified WRITE setModified)
    Q_PROPERTY(bool deleted READ deleted WRITE setDeleted)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool IsScheme READ IsScheme WRITE setIsScheme)
    Q_PROPERTY(bool IsSimpleVersion READ IsSimpleVersion WRITE setIsSimpleVersion)
    Q_PROPERTY(bool innerDel READ innerDel WRITE setInnerDel)
    Q_PROPERTY(QString PrjName READ PrjName WRITE setPrjName)

public:
    static constexpr int kMaxPrjNameBytes = 255;

    // Raises "PicPath  Error!" when the picture folder cannot be formed.
    explicit TKxObj(QObject* owner = nullptr);
    ~TKxObj() override;

    int InnerIndex() const { return m_innerIndex; }
    void setInnerIndex(int value);
    int P_index() const { return m_pIndex; }
    void setP_index(int value) { m_pIndex = value; }
    int Index() const { return m_index; }
    void setIndex(int value) { m_index = value; }
    int TypeId() const { return m_typeId; }
    void setTypeId(int value) { m_typeId = value; }
    bool Modified() const { return m_modified; }
    void setModified(bool value) { m_modified = value; }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool value) { m_deleted = value; }
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& value) { m_caption = value; }
    bool IsScheme() const { return m_isScheme; }
    void setIsScheme(bool value) { m_isScheme = value; }
    bool IsSimpleVersion() const { return m_isSimpleVersion; }
    void setIsSimpleVersion(bool value) { m_isSimpleVersion = value; }
    bool innerDel() const { return m_innerDel; }
    void setInnerDel(bool value);
    const QString& PrjName() const { return m_prjName; }
    // Keeps the first 255 code page 936 bytes.
    void setPrjName(const QString& value);

    const QString& PicPath() const { return m_picPath; }
    TReportValues& ReportValues() { return m_reportValues; }
    TMyList& ParamList() { return m_paramList; }
    TMyList& ParamTable() { return m_paramTable; }

    // Writes the report into the editor as one edit (RichEdit::beginReport) that leaves no undo
    // history; with no editor only the report values are rebuilt.
    virtual void WriteReport(RichEdit* editor);
    virtual bool SaveDefaults();
    virtual bool LoadDefaults();
    // Reads "caption", "index", "P_index", "typeid"; the first value that does not convert
    // ends the reading. Always true.
    virtual bool ReadFromParamList();
    // Empties the parameter list and writes the four base entries. Always true.
    virtual bool WriteToParamList();
    virtual void MakeApprovalForm(RichEdit* editor);
    virtual QString GetExtraText();
    virtual void ExportParamSheet(RichEdit* editor);
    // Empties the parameter table. Always true.
    virtual bool FillParamTable();

    static void AddReportValue(const QString& name, const QString& value, uint8_t flag,
                               TReportValues& list);

    // Something a higher layer keeps with the item and frees with it (the host's interface).
    struct Attachment {
        virtual ~Attachment() = default;
    };
    Attachment* attachment() const { return m_attachment.get(); }
    void setAttachment(std::unique_ptr<Attachment> attachment);

    // The list an item is in (the manager's): told whenever InnerIndex or innerDel changes, so
    // that it finds the smallest free index and the items to drop without walking the list.
    class ListObserver {
    public:
        virtual void innerIndexChanged(TKxObj& item, int oldIndex) = 0;
        virtual void innerDelChanged(TKxObj& item) = 0;

    protected:
        ~ListObserver() = default;
    };
    ListObserver* listObserver() const { return m_observer; }
    // The item's place in the observer's list, which the observer keeps.
    size_t listSlot() const { return m_listSlot; }
    void setListObserver(ListObserver* observer, size_t slot = 0) {
        m_observer = observer;
        m_listSlot = slot;
    }
    void setListSlot(size_t slot) { m_listSlot = slot; }

private:
    int m_index = -1;
    int m_typeId = 1;
    bool m_modified = false;
    bool m_deleted = false;
    int m_innerIndex = 0;
    int m_pIndex = -1;
    QString m_caption;
    bool m_isScheme = false;
    bool m_innerDel = false;
    QString m_prjName;
    bool m_isSimpleVersion = false;
    QString m_picPath;
    TReportValues m_reportValues;
    TMyList m_paramList;
    TMyList m_paramTable;
    std::unique_ptr<Attachment> m_attachment;
    ListObserver* m_observer = nullptr;
    size_t m_listSlot = 0;
};

} // namespace tarvik
