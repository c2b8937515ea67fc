// A small host: loads the plug-in from its own folder, creates an item and prints its
// parameter list. Talks to the plug-in only through the public header.
#include <tarvik/tarvik.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <iconv.h>
#include <string>
#include <unistd.h>

namespace {

// Turns a CP936 string from the plug-in into UTF-8 for the terminal; a null pointer gives an empty
// string.
std::string toUtf8(const char* cp936) {
    if (!cp936) {
        return {};
    }
    iconv_t cd = iconv_open("UTF-8", "CP936");
    std::string in(cp936);
    // A CP936 character takes one or two bytes and becomes at most three UTF-8 bytes, so three
    // bytes per input byte is room enough.
    std::string out(in.size() * 3 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // outLeft is the part of the buffer iconv left unused, so the string is cut to the bytes it
    // wrote.
    out.resize(out.size() - outLeft);
    return out;
}

// Reached through the host window handed to the plug-in; the message in Data is read as CP936
// text.
void receiveError(void*, uintptr_t, const TCopyDataStruct* data) {
    std::fprintf(stderr, "plug-in error: %s\n",
                 toUtf8(static_cast<const char*>(data->Data)).c_str());
}

std::string ownFolder() {
    char path[4096];
    // readlink writes no terminating zero, so the length n builds the string; when it fails the
    // current folder is used.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return "./";
    }
    std::string exe(path, static_cast<size_t>(n));
    // The slash is kept: /opt/t/demo-host gives /opt/t/, ready for a file name to be appended.
    return exe.substr(0, exe.rfind('/') + 1);
}

} // namespace

int main(int argc, char** argv) {
    // The item type comes from the first argument, 1 without one; atoi gives 0 for text that is
    // not a number.
    int typeId = argc > 1 ? std::atoi(argv[1]) : 1;
    std::string library = ownFolder() + "libtarvik.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "cannot load %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    auto getPrjMgr = reinterpret_cast<TGetPrjMgrProc>(dlsym(handle, TARVIK_EXPORT_NAME));
    if (!getPrjMgr) {
        std::fprintf(stderr, "%s has no %s\n", library.c_str(), TARVIK_EXPORT_NAME);
        return 1;
    }
    // Static storage keeps the window's address valid for the whole run.
    static THostWindow window{&receiveError, nullptr};
    IPrjMgr* manager = nullptr;
    getPrjMgr(&manager, nullptr, &window);
    if (!manager) {
        std::fprintf(stderr, "the plug-in gave no project manager\n");
        return 1;
    }
    std::printf("plug-in %s\n", manager->GetDllDescription());
    IKxObj* item = manager->CreateItem(typeId);
    if (!item) {
        std::fprintf(stderr, "no item type has the identifier %d (see tmp/config.ini)\n", typeId);
        return 1;
    }
    std::printf("item type %d, inner index %d\n", item->GetTypeId(), item->GetInnerIndex());
    // The values are put into the list before it is read below.
    item->WriteToParamList();
    IParamList* list = item->GetParamList();
    for (int32_t i = 0; i < list->Count(); ++i) {
        std::string name = toUtf8(list->NameAt(i));
        // Zeroed before ValueAt fills it.
        TParamValue value{};
        list->ValueAt(i, &value);
        switch (value.Kind) {
        case TPARAM_INTEGER:
            std::printf("%s=%d\n", name.c_str(), value.Integer);
            break;
        case TPARAM_FLOAT:
            std::printf("%s=%.15g\n", name.c_str(), value.Float);
            break;
        case TPARAM_TEXT:
            std::printf("%s=%s\n", name.c_str(), toUtf8(value.Text).c_str());
            break;
        default:
            std::printf("%s=\n", name.c_str());
        }
    }
    return 0;
}
