/*
 * Nested units form a per-thread stack linked through anterior_, so they must be destroyed in
 * reverse order of creation, on their own thread.
 */
#include "data/ErrosDaUnidade.h"

#include "platform/DialogService.h"

namespace {
thread_local TErrosDaUnidade* atual = nullptr;
}

TErrosDaUnidade::TErrosDaUnidade() : anterior_(atual) { atual = this; }

TErrosDaUnidade::~TErrosDaUnidade()
{
    atual = anterior_;
    for (const QString& t : textos_) {
        // The enclosing unit inherits untaken texts; only the outermost shows them.
        if (anterior_) anterior_->textos_ << t;
        else ShowMessage(t);
    }
}

QString TErrosDaUnidade::Toma()
{
    QString r;
    for (const QString& t : textos_) r += QLatin1Char('\n') + t;
    textos_.clear();
    return r;
}

bool TErrosDaUnidade::Guarda(const QString& texto)
{
    if (!atual) return false;
    atual->textos_ << texto;
    return true;
}
