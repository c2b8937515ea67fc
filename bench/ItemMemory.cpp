// Peak resident memory of a process that keeps n items of one kind alive, made through the
// manager with the shipped defaults, fresh or restored as a host restores a stored project.
// One process per measurement, so that items of one kind do not reuse another's freed memory.
//   item_memory KIND COUNT fresh|restored    KIND: 0 rebar support, 1 steel stability,
//                                            2 steel connection, 3 lattice column
// Prints "peak_kb=N".
#include "host/KxObjAdapter.h"

#include "output/util/Folders.h"
#include "output/util/TypeIds.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <utility>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

using namespace tarvik;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: item_memory KIND COUNT fresh|restored\n");
        return 2;
    }
    const ItemKind kinds[] = {ItemKind::SteelBracket, ItemKind::SteelStable, ItemKind::SteelJoin,
                              ItemKind::Lattice};
    const int kind = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const bool restored = std::strcmp(argv[3], "restored") == 0;
    if (kind < 0 || kind > 3 || count < 0) {
        std::fprintf(stderr, "item_memory: bad kind or count\n");
        return 2;
    }
    initFolders(QStringLiteral(TARVIK_HOST_DIR));
    TypeIds ids = TypeIds::read(TmpFolder() + QStringLiteral("config.ini"));
    const int32_t typeId = ids.idOf(kinds[kind]);
    // As a host does it: through the plug-in's interfaces, and the listed items outlive the
    // manager.
    auto* manager = new TKxObjAdapter(ids);
    IPrjMgr& host = *manager;

    // What a host stored for one item, with distinct captions as a real project has.
    std::vector<std::pair<QByteArray, TParamValue>> stored;
    std::vector<QByteArray> texts;
    if (restored) {
        IKxObj* model = host.CreateItem(typeId);
        model->WriteToParamList();
        IParamList* list = model->GetParamList();
        texts.reserve(static_cast<size_t>(list->Count()));
        for (int32_t i = 0; i < list->Count(); ++i) {
            TParamValue value{};
            list->ValueAt(i, &value);
            if (value.Kind == TPARAM_TEXT) {
                texts.emplace_back(value.Text);
                value.Text = texts.back().constData();
            }
            stored.emplace_back(QByteArray(list->NameAt(i)), value);
        }
    }
    for (int i = 0; i < count; ++i) {
        IKxObj* item = host.CreateItem(typeId);
        if (restored) {
            IParamList* list = item->GetParamList();
            for (const auto& [name, value] : stored) {
                if (name == "caption") {
                    QByteArray caption = QByteArray(value.Text) + QByteArray::number(i);
                    TParamValue numbered = value;
                    numbered.Text = caption.constData();
                    list->Add(name.constData(), &numbered);
                } else {
                    list->Add(name.constData(), &value);
                }
            }
            item->ReadFromParamList();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_kb=%ld\n", usage.ru_maxrss);
    if (std::getenv("ITEM_MEMORY_HEAP")) {
        struct mallinfo2 heap = mallinfo2();
        std::printf("heap_in_use_kb=%zu heap_free_kb=%zu\n", heap.uordblks / 1024,
                    heap.fordblks / 1024);
    }
    return 0;
}
