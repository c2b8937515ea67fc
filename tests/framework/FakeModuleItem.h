// A small calculation item with one input of each kind, for tests of the shared item code.
#pragma once

#include "framework/Defaults.h"
#include "framework/KxObj.h"
#include "framework/ParamRead.h"

namespace tarvik::test {

class FakeModuleItem : public TKxObj {
public:
    using TKxObj::TKxObj;

    double L = 1.5;
    int32_t count = 3;
    QString name = QStringLiteral("钢筋");

    bool WriteToParamList() override {
        TKxObj::WriteToParamList();
        ParamList().Add(QStringLiteral("L"), L);
        ParamList().Add(QStringLiteral("count"), count);
        ParamList().Add(QStringLiteral("name"), name);
        return true;
    }
    bool ReadFromParamList() override {
        TKxObj::ReadFromParamList();
        L = readFloatParam(ParamList(), QStringLiteral("L"));
        count = readIntParam(ParamList(), QStringLiteral("count"));
        name = readTextParam(ParamList(), QStringLiteral("name"));
        return true;
    }
    bool SaveDefaults() override { return SaveItemDefaults(*this, QStringLiteral("Fake")); }
    bool LoadDefaults() override { return LoadItemDefaults(*this, QStringLiteral("Fake")); }
};

} // namespace tarvik::test
