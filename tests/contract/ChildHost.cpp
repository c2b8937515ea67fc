// A host program for the contract cases that need a process of their own: starting without a
// usable display, and the unload steps, which run only when the process ends. It knows the
// plug-in only through the public header. What it saw goes to standard output, one line each.
//
//   contract_child_host plain        a host without Qt: load, start, make and use an item
//   contract_child_host core-app     a Qt host whose application object is a QCoreApplication
//   contract_child_host never-asked  load and close without ever asking for the manager
//   contract_child_host unload       a host without Qt that leaves items behind and exits
//   contract_child_host unload-qt    the same from a Qt host whose application ends first
#include <tarvik/tarvik.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Written straight to the descriptor: some lines come while the process is ending.
void say(const std::string& line) {
    std::string text = line + "\n";
    ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    (void)written;
}

void receive(void*, uintptr_t, const TCopyDataStruct* data) {
    std::string report = static_cast<const char*>(data->Data);
    say("report: " + report.substr(0, report.find('$')));
}
THostWindow g_window{&receive, nullptr};

void* load() {
    void* library = dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        say(std::string("dlopen failed: ") + dlerror());
        std::_Exit(3);
    }
    return library;
}

IPrjMgr* start(void* library) {
    auto getPrjMgr = reinterpret_cast<TGetPrjMgrProc>(dlsym(library, TARVIK_EXPORT_NAME));
    IPrjMgr* manager = nullptr;
    getPrjMgr(&manager, nullptr, &g_window);
    return manager;
}

// The plug-in object behind an interface is a QObject (a white-box fact this program relies
// on); its destroyed signal is the trace of the unload steps.
template <class Interface> void traceDestruction(Interface* object, const char* name) {
    void* reference = nullptr;
    if (object->QueryInterface(&IID_IComponentReference, &reference) != TARVIK_S_OK) {
        say("no component reference");
        return;
    }
    auto* component =
        static_cast<QObject*>(static_cast<IComponentReference*>(reference)->GetComponent());
    std::string line = std::string("destroyed ") + name;
    QObject::connect(component, &QObject::destroyed, [line] { say(line); });
}

// Leaves a listed item, a base item and its clone behind, closes the library and checks that
// it stayed loaded with its items usable.
void useAndClose() {
    void* library = load();
    IPrjMgr* manager = start(library);
    if (!manager) {
        say("no manager");
        return;
    }
    traceDestruction(manager, "manager");
    IKxObj* listed = manager->CreateItem(1);
    IKxObj* bare = manager->CreateBaseItem();
    IKxObj* clone = bare->Clone();
    traceDestruction(listed, "listed item");
    traceDestruction(bare, "base item");
    traceDestruction(clone, "clone");
    say("closed " + std::to_string(dlclose(library)));
    say(dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_NOLOAD) ? "still loaded" : "unloaded");
    listed->SetCaption("kept");
    say(std::string("caption ") + listed->GetCaption());
}

} // namespace

int main(int argc, char** argv) {
    alarm(60); // a host that hangs fails its test instead of stalling the suite
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "plain") {
        void* library = load();
        IPrjMgr* manager = start(library);
        if (!manager) {
            say("no manager");
            return 1;
        }
        IKxObj* item = manager->CreateItem(101);
        if (!item) {
            say("no item");
            return 1;
        }
        item->WriteReport(nullptr);
        // The application object the plug-in made for this host without Qt.
        say("started on " + QGuiApplication::platformName().toStdString());
        return 0;
    }
    if (mode == "core-app") {
        QCoreApplication application(argc, argv);
        say(start(load()) ? "manager" : "no manager");
        return 0;
    }
    if (mode == "never-asked") {
        void* library = load();
        say("closed " + std::to_string(dlclose(library)));
        say(dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_NOLOAD) ? "still loaded" : "unloaded");
        return 0;
    }
    if (mode == "unload") {
        useAndClose();
        say("exiting");
        return 0;
    }
    if (mode == "unload-qt") {
        {
            QApplication application(argc, argv);
            useAndClose();
        }
        say("exiting");
        return 0;
    }
    say("unknown mode " + mode);
    return 2;
}
