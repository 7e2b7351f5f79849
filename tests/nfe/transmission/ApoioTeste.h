// What the transmission tests share: the message of a failure and the text of a written file.
#pragma once

#include <QFile>
#include <QString>
#include <functional>

#include "platform/Exceptions.h"

namespace ApoioTeste {

// The message of the EKorva `f` throws; empty when it throws none.
inline QString Mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EKorva& e) {
        return e.message();
    }
    return QString();
}

// The UTF-8 text of the file; empty when it cannot be read.
inline QString Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace ApoioTeste
