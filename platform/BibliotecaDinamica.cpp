// A shared library opened while the program runs, over the dynamic loader.
#include "platform/BibliotecaDinamica.h"

#include <dlfcn.h>

#include <QFile>

bool TBibliotecaDinamica::Abre(const QString& nome)
{
    if (FHandle) return true;
    FErro.clear();
    // Discards an error left by an earlier loader call, so the text read below belongs to this
    // one.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the library's symbols out of later ones.
    FHandle = dlopen(QFile::encodeName(nome).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const char* e = dlerror();
        FErro = e ? QString::fromLocal8Bit(e) : QString();
        return false;
    }
    return true;
}

void* TBibliotecaDinamica::Procura(const char* nome) const
{
    if (!FHandle) return nullptr;
    return dlsym(FHandle, nome);
}

void TBibliotecaDinamica::Fecha()
{
    if (!FHandle) return;
    dlclose(FHandle);
    FHandle = nullptr;
}

bool TBibliotecaDinamica::TemPasta(const QString& nome)
{
    return nome.contains(u'/') || nome.contains(u'\\');
}
