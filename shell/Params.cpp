#include "shell/Params.h"

#include <QCoreApplication>

namespace {
std::vector<std::string> &Params() {
    static std::vector<std::string> params = [] {
        std::vector<std::string> p;
        // main sets the bytes before there is an application to ask.
        if (QCoreApplication::instance())
            for (const QString &a : QCoreApplication::arguments())
                p.push_back(a.toStdString());
        return p;
    }();
    return params;
}
} // namespace

std::string ParamBytes(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= Params().size()) return {};
    std::string s = Params()[static_cast<std::size_t>(i)];
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

QString ParamStr(int i) {
    return QString::fromStdString(ParamBytes(i));
}

void SetParamBytes(std::vector<std::string> params) {
    Params() = std::move(params);
}

void SetParams(const QStringList &params) {
    std::vector<std::string> p;
    for (const QString &a : params)
        p.push_back(a.toStdString());
    SetParamBytes(std::move(p));
}
