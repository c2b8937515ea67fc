// The host contract as a foreign host sees it: this file includes only the public headers.
// The cases run against both builds wherever their contract is the same (ContractHost.h).
#include "ContractHost.h"

#include <tarvik/tarvik_tools.h>

#include <QString>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

using contract::kDefaultCaption;
using contract::readAll;
using Contract = contract::ContractHost;

#ifndef TARVIK_EARLY_HOST
TEST_F(Contract, EveryCallGivesTheSameManager) {
    IPrjMgr* again = nullptr;
    contract::Window second;
    m_getPrjMgr(&again, nullptr, &second.handle);
    EXPECT_EQ(again, m_manager);
    m_getPrjMgr(nullptr, nullptr, &second.handle); // no place for the result: ignored

    // The latest host window receives the reports.
    m_manager->EditItem(nullptr);
    EXPECT_TRUE(reports().empty());
    ASSERT_EQ(second.reports.size(), 1u);
    const std::string& report = second.reports[0];
    EXPECT_EQ(report.rfind("EditItem was given no item$Operation: IPrjMgr.EditItem\r\n", 0), 0u)
        << report;
    EXPECT_EQ(second.byteCounts[0], report.size() + 1);
}
#else
TEST_F(Contract, EveryCallGivesTheSameManagerAndLogsWhatFails) {
    IPrjMgr* again = nullptr;
    m_getPrjMgr(&again, nullptr);
    EXPECT_EQ(again, m_manager);
    m_getPrjMgr(nullptr, nullptr); // no place for the result: ignored

    // An error never crosses the interface: it is logged and the call returns.
    m_manager->EditItem(nullptr);
    std::vector<std::string> logged = reports();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("EditItem was given no item$Operation: IPrjMgr.EditItem\r\n", 0), 0u)
        << logged[0];
}
#endif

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
    m_manager->SetDllDescription(nullptr); // the empty text
    ASSERT_NE(m_manager->GetDllDescription(), nullptr);
    EXPECT_STREQ(m_manager->GetDllDescription(), "");
    EXPECT_FALSE(m_manager->GetModified());
    m_manager->SetModified(true);
    EXPECT_TRUE(m_manager->GetModified());
    m_manager->NotifyItem(42, nullptr);
    EXPECT_TRUE(reports().empty());
}

// The earlier build draws its own windows; its forms are not those counted here.
#ifndef TARVIK_EARLY_HOST
TEST_F(Contract, TheManagerAnswersTheDevelopersTools) {
    void* out = nullptr;
    ASSERT_EQ(m_manager->QueryInterface(&IID_ITarvikTools, &out), TARVIK_S_OK);
    auto* tools = static_cast<ITarvikTools*>(out);
    EXPECT_EQ(tools->AddRef(), -1);
    EXPECT_EQ(tools->Release(), -1);

    char folder[] = "/tmp/tarvik-contract-shots-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string shots = std::string(folder) + "/新";
    EXPECT_EQ(tools->RenderScreenshots(shots.c_str()), 17);
    for (const char* name :
         {"/Tform_picture01.png", "/TFmJdt.png", "/Tfm_outputfile.png", "/TFm_KxForm.png",
          "/TFm_SteelBracket.png", "/TFm_SteelBracket_tubes.png", "/Tfm_SteelStable_early.png"}) {
        std::ifstream png(shots + name, std::ios::binary);
        char magic[4] = {};
        png.read(magic, 4);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;
        std::remove((shots + name).c_str());
    }
    rmdir(shots.c_str());
    rmdir(folder);

    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(tools->RenderScreenshots(nullptr), -1);
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(tools->PreviewReport(nullptr), TARVIK_E_POINTER);
}
#endif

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
    EXPECT_TRUE(reports().empty());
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
    EXPECT_TRUE(reports().empty());
}

TEST_F(Contract, AnInterfaceTheHostMadeIsRefused) {
    IKxObj* real = m_manager->CreateItem(1);
    // A host object that only looks like an item.
    struct Impostor {
        void* vtable;
    } impostor{nullptr};
    m_manager->EditItem(reinterpret_cast<IKxObj*>(&impostor));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].rfind("EditItem was given an item this plug-in did not make$", 0), 0u);
    real->WriteReport(nullptr);
    EXPECT_EQ(reports().size(), 1u);
}

// Bytes a host hands over that are not code page 936 text come back as "?", and the ASCII
// after a broken double-byte character survives.
TEST_F(Contract, BrokenTextComesBackWithQuestionMarks) {
    IKxObj* item = m_manager->CreateItem(1);
    item->SetCaption("x\xA1"
                     "Ay");
    EXPECT_STREQ(item->GetCaption(), "x?Ay");
}

// What ReadFromParamList answers when a stored value does not convert, and which items tell
// the host window.
TEST_F(Contract, ReadFromParamListSaysWhetherEveryValueConverted) {
    struct Case {
        int32_t typeId;
        const char* key;
        bool reported;
    };
    const Case cases[] = {
        {101, "b", true},   // rebar support
        {102, "Mx", false}, // steel member
        {103, "lw", false}, // steel connection
#ifndef TARVIK_EARLY_HOST
        {104, "n", true}, // lattice column
#endif
        {1, "index", false}, // a project item reads its base entries only
    };
    const TParamValue bad{TPARAM_TEXT, 0, 0, "not a number"};
    for (const Case& c : cases) {
        IKxObj* item = m_manager->CreateItem(c.typeId);
        ASSERT_NE(item, nullptr) << c.typeId;
        item->WriteToParamList();
        EXPECT_TRUE(item->ReadFromParamList()) << c.typeId;
        item->GetParamList()->Add(c.key, &bad);
        size_t before = reports().size();
        EXPECT_EQ(item->ReadFromParamList(), c.typeId == 1) << c.typeId;
        EXPECT_EQ(reports().size(), before + (c.reported ? 1 : 0)) << c.typeId;
        if (c.reported && reports().size() > before) {
            EXPECT_NE(reports().back().find(std::string("\"") + c.key + "\""), std::string::npos)
                << reports().back();
        }
    }
}

#ifndef TARVIK_EARLY_HOST
namespace {

// The host's project-information texts: handed out fresh, spoilt and freed by the host once
// the callback has returned.
std::vector<char*> g_hostTexts;
bool g_fillEveryField = true;

char* hostText(const char* text) {
    g_hostTexts.push_back(strdup(text));
    return g_hostTexts.back();
}

void spoilAndFreeHostTexts() {
    for (char* text : g_hostTexts) {
        memset(text, 'X', strlen(text));
        free(text);
    }
    g_hostTexts.clear();
}

void fillProjectInfo(TProjectInfo* info) {
    if (!g_fillEveryField) {
        info->ProjectName = hostText("Beta"); // the rest as the record holds it
        return;
    }
    info->ProjectName = hostText("Alpha");
    info->ProjectManager = hostText("Wang");
    info->TechnicalLead = hostText("Li");
    info->StructureType = hostText("Frame");
    info->ConstructionCompany = hostText("Builder");
    info->ConstructionSite = hostText("Site-1");
    info->StoreysBelowGround = 2;
    info->StoreysAboveGround = 18;
    info->Investor = hostText("Investor");
    info->DesignInstitute = hostText("Designer");
    info->SupervisingCompany = hostText("Supervisor");
    info->GeologicalSurvey = hostText("Survey");
    info->BuildingHeight = 54.5;
    info->TotalFloorArea = 12000;
    info->StandardStoreyHeight = 3;
    info->ConstructionPeriod = 365;
    info->ProjectDescription = hostText("Raft");
    info->IncludeInReport = 1;
}

std::string reportOf(IKxObj* item) {
    QTextDocument document;
    item->WriteReport(&document);
    return document.toPlainText().toStdString();
}

} // namespace

TEST_F(Contract, ProjectInformationOutlivesTheHostsTexts) {
    IKxObj* item = m_manager->CreateItem(1);
    g_fillEveryField = true;
    m_manager->SetProjectInfoMemo(&fillProjectInfo);
    std::string first = reportOf(item);
    spoilAndFreeHostTexts();
    for (const char* text :
         {"Alpha工程", "工程建设地点:Site-1", "属于Frame结构", "本工程由Investor", "Designer设计",
          "Survey地质勘察", "Supervisor监理", "Builder组织施工", "由Wang担任", "Li担任技术负责人",
          "工程说明：Raft"}) {
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
    }

    // Without a callback the record keeps what the host gave, though the host freed it.
    m_manager->SetProjectInfoMemo(nullptr);
    EXPECT_EQ(reportOf(item), first);

    // A callback that fills one field keeps the rest.
    g_fillEveryField = false;
    m_manager->SetProjectInfoMemo(&fillProjectInfo);
    std::string second = reportOf(item);
    spoilAndFreeHostTexts();
    std::string expected = first;
    expected.replace(expected.find("Alpha"), 5, "Beta");
    EXPECT_EQ(second, expected);
    m_manager->SetProjectInfoMemo(nullptr);
    EXPECT_EQ(reportOf(item), expected);
    EXPECT_TRUE(reports().empty());
}

namespace {

struct ChildRun {
    int exitCode = -1; // -1 when the child did not exit by itself
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs the child host in its own process with the environment changed: names in unset are
// removed, NAME=value entries in set are added.
ChildRun runChildHost(const char* mode, const std::vector<std::string>& unset,
                      const std::vector<std::string>& set) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool drop = false;
        for (const std::string& removed : unset) {
            drop = drop || name == removed;
        }
        for (const std::string& added : set) {
            drop = drop || name == added.substr(0, added.find('='));
        }
        if (!drop) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), set.begin(), set.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    std::string base = testing::TempDir() + "contract-child-" + std::to_string(getpid());
    std::string outPath = base + ".out";
    std::string errPath = base + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = TARVIK_CHILD_HOST;
    std::string modeArgument = mode;
    char* argv[] = {program.data(), modeArgument.data(), nullptr};
    pid_t pid = 0;
    ChildRun run;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.err = std::string("cannot start the child host: ") + strerror(spawned);
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    run.out = readAll(outPath);
    run.err = readAll(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return run;
}

} // namespace

// A host without a usable display keeps running: the plug-in falls back to offscreen.
TEST(ContractChild, StartsWithoutAUsableDisplay) {
    struct Case {
        const char* what;
        std::vector<std::string> unset;
        std::vector<std::string> set;
    };
    const Case cases[] = {
        // A display number no server here listens on.
        {"unreachable display", {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}, {"DISPLAY=:4711"}},
        {"xcb without a display", {"DISPLAY", "WAYLAND_DISPLAY"}, {"QT_QPA_PLATFORM=xcb"}},
        {"no such platform", {"DISPLAY", "WAYLAND_DISPLAY"}, {"QT_QPA_PLATFORM=nosuchplatform"}},
    };
    for (const Case& c : cases) {
        ChildRun run = runChildHost("plain", c.unset, c.set);
        EXPECT_EQ(run.exitCode, 0) << c.what << ", signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.out, "started on offscreen\n") << c.what << "\n" << run.err;
    }
}

// A Qt host without a widget application is refused rather than ended by the first form.
TEST(ContractChild, AQtHostWithoutAWidgetApplicationGetsNoManager) {
    ChildRun run = runChildHost("core-app", {}, {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(run.exitCode, 0) << "signal " << run.signal << "\n" << run.err;
    EXPECT_EQ(run.out, "report: The host's Qt application object is not a QApplication; the "
                       "plug-in's forms and reports need one\n"
                       "no manager\n")
        << run.err;
}

// dlclose leaves the library loaded; its unload steps run when the process ends: the manager
// goes with the base item it owns and that item's clone, listed items stay.
TEST(ContractChild, TheUnloadStepsRunAtProcessExit) {
    const std::string used = "closed 0\n"
                             "still loaded\n"
                             "caption kept\n"
                             "exiting\n"
                             "destroyed manager\n"
                             "destroyed base item\n"
                             "destroyed clone\n";
    struct Case {
        const char* mode;
        std::string out;
    };
    const Case cases[] = {
        {"never-asked", "closed 0\nstill loaded\n"},
        {"unload", used},
        {"unload-qt", used}, // the host's application object is gone before the unload
    };
    // Qt warns on standard error without a private runtime folder.
    std::string runtime = testing::TempDir() + "contract-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime.data()), nullptr);
    for (const Case& c : cases) {
        ChildRun run =
            runChildHost(c.mode, {}, {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime});
        EXPECT_EQ(run.exitCode, 0) << c.mode << ", signal " << run.signal << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.mode << "\n" << run.err;
        EXPECT_EQ(run.err, "") << c.mode;
    }
    rmdir(runtime.c_str());
}
#endif
