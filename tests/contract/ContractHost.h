// A host that knows the plug-in only through its public header: it loads the library with
// dlopen and collects the errors the plug-in reports. The same cases run against both builds:
// built with TARVIK_EARLY_HOST this is a host of the earlier build (tarvik_early.h), which
// sends no reports and logs them to "tmp/tarvik-error.log" instead; the host reads them back
// from there in the form the main build sends them ("message$report").
#pragma once

#ifdef TARVIK_EARLY_HOST
#include <tarvik/tarvik_early.h>
#else
#include <tarvik/tarvik.h>
#endif

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace contract {

// "施工安全" in code page 936.
inline const std::string kDefaultCaption = "\xCA\xA9\xB9\xA4\xB0\xB2\xC8\xAB";

inline std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

#ifndef TARVIK_EARLY_HOST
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
#else
// The earlier build's error log in the host program's folder.
inline std::string errorLogPath() {
    char exe[4096] = {};
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path(exe, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + "tmp/tarvik-error.log";
}

// The log's reports after byte offset from, each as "message$report without its header".
inline std::vector<std::string> loggedReports(size_t from) {
    const std::string header = "Error report:\r\n";
    std::string log = readAll(errorLogPath());
    std::vector<std::string> reports;
    if (from >= log.size()) {
        return reports;
    }
    log = log.substr(from);
    for (size_t at = log.find(header); at != std::string::npos;) {
        size_t next = log.find(header, at + header.size());
        std::string body =
            log.substr(at + header.size(),
                       (next == std::string::npos ? log.size() : next) - at - header.size());
        // Each report ends in an empty line.
        if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) {
            body.resize(body.size() - 2);
        }
        size_t message = body.find("Message: ");
        size_t end = body.find("\r\n", message);
        std::string text =
            message == std::string::npos ? "" : body.substr(message + 9, end - message - 9);
        reports.push_back(text + "$" + body);
        at = next;
    }
    return reports;
}
#endif

class ContractHost : public ::testing::Test {
protected:
    void SetUp() override {
        m_library = dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_getPrjMgr = reinterpret_cast<TGetPrjMgrProc>(dlsym(m_library, TARVIK_EXPORT_NAME));
        ASSERT_NE(m_getPrjMgr, nullptr);
#ifdef TARVIK_EARLY_HOST
        m_logStart = readAll(errorLogPath()).size();
        m_getPrjMgr(&m_manager, nullptr);
#else
        m_getPrjMgr(&m_manager, nullptr, &m_window.handle);
#endif
        ASSERT_NE(m_manager, nullptr);
    }

    // The errors the plug-in reported since this case began.
    std::vector<std::string> reports() const {
#ifdef TARVIK_EARLY_HOST
        return loggedReports(m_logStart);
#else
        return m_window.reports;
#endif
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
#ifdef TARVIK_EARLY_HOST
    size_t m_logStart = 0;
#else
    Window m_window;
#endif
    std::vector<std::string> m_texts;
};

} // namespace contract
