#include "ParamListBinding.h"

#include "Boundary.h"

#include "framework/MyList.h"
#include "platform/Codepage.h"
#include "platform/Error.h"

namespace tarvik {
namespace {

Variant toVariant(const TParamValue& value) {
    switch (value.Kind) {
    case TPARAM_EMPTY:
        return {};
    case TPARAM_INTEGER:
        return Variant(value.Integer);
    case TPARAM_FLOAT:
        return Variant(value.Float);
    case TPARAM_TEXT:
        return Variant(fromCp936(value.Text));
    default:
        throw Error(QStringLiteral("Unknown parameter value kind %1").arg(value.Kind));
    }
}

} // namespace

int32_t ParamListBinding::Count() {
    return guarded("IParamList.Count", [&] { return static_cast<int32_t>(m_list.Count()); });
}

const char* ParamListBinding::NameAt(int32_t index) {
    return guarded("IParamList.NameAt", [&]() -> const char* {
        if (index < 0 || index >= m_list.Count()) {
            return nullptr;
        }
        m_name = toCp936(m_list.Names(index));
        return m_name.constData();
    });
}

bool ParamListBinding::ValueAt(int32_t index, TParamValue* value) {
    return guarded("IParamList.ValueAt", [&] {
        if (!value || index < 0 || index >= m_list.Count()) {
            return false;
        }
        const Variant stored = m_list.Items(index).value;
        TParamValue result{};
        switch (stored.kind()) {
        case Variant::Kind::Empty:
            result.Kind = TPARAM_EMPTY;
            break;
        case Variant::Kind::Integer:
            result.Kind = TPARAM_INTEGER;
            result.Integer = stored.toInt();
            break;
        case Variant::Kind::Float:
            result.Kind = TPARAM_FLOAT;
            result.Float = stored.toDouble();
            break;
        case Variant::Kind::Text:
            result.Kind = TPARAM_TEXT;
            m_value = toCp936(stored.toText());
            result.Text = m_value.constData();
            break;
        }
        *value = result;
        return true;
    });
}

void ParamListBinding::Add(const char* name, const TParamValue* value) {
    guardedVoid("IParamList.Add",
                [&] { m_list.Add(fromCp936(name), value ? toVariant(*value) : Variant()); });
}

void ParamListBinding::Clear() {
    guardedVoid("IParamList.Clear", [&] { m_list.Clear(); });
}

} // namespace tarvik
