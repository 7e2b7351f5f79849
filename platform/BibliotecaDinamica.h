// A shared library opened while the program runs (a device maker's library): open it by path
// or by bare name (the system's library search), find its functions by exported name, close it.
#pragma once

#include <QString>

class TBibliotecaDinamica {
public:
    TBibliotecaDinamica() = default;
    TBibliotecaDinamica(const TBibliotecaDinamica&) = delete;
    TBibliotecaDinamica& operator=(const TBibliotecaDinamica&) = delete;
    ~TBibliotecaDinamica() { Fecha(); }

    // Opens the library (once: a second call on an open one answers true). False when it cannot
    // be loaded; Erro() then says why.
    bool Abre(const QString& nome);
    // The exported function or object of that name; null when the library has none or is closed.
    void* Procura(const char* nome) const;
    // Closes the library if open; closing a closed one does nothing.
    void Fecha();
    bool Aberta() const { return FHandle != nullptr; }
    const QString& Erro() const { return FErro; }

    // Whether `nome` names a folder as well as a file ("/" or "\" in it).
    static bool TemPasta(const QString& nome);

private:
    void* FHandle = nullptr;
    QString FErro;
};
