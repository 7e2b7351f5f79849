/*
 * Keeps each mark as the text S or N in a field of the dataset itself, so marking edits rows. The
 * batch routines share CadaLinha, which walks the rows and runs a lambda on each; Marcado reads a
 * mark and Grava writes it.
 */
#include "formparts/MarcacaoLista.h"

#include "platform/ClientDataSet.h"

namespace marcacaolista_impl {

void Grava(TClientDataSet& ds, bool marcado, const QString& campo)
{
    const QString v = marcado ? QStringLiteral("S") : QStringLiteral("N");
    // A row that already holds the value is left alone, which spares it an Edit and Post.
    if (ds.FieldByName(campo).AsString() == v) return;
    ds.Edit();
    ds.FieldByName(campo).SetAsString(v);
    ds.Post();
}

// Runs `f` on every row and comes back to the row that was current.
template <class F>
void CadaLinha(TClientDataSet& ds, F&& f)
{
    if (!ds.Active() || ds.IsEmpty()) return;
    // Taken before First moves the cursor, or the starting row would be lost.
    const TBookmark b = ds.GetBookmark();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) f();
    if (ds.BookmarkValid(b)) ds.GotoBookmark(b);
    ds.EnableControls();
}

}  // namespace marcacaolista_impl

namespace MarcacaoLista {

using namespace marcacaolista_impl;

bool Marcado(TClientDataSet& ds, const QString& campo)
{
    return ds.FieldByName(campo).AsString().trimmed() == QLatin1String("S");
}

void Alterna(TClientDataSet& ds, const QString& campo)
{
    if (!ds.Active() || ds.IsEmpty()) return;
    Grava(ds, !Marcado(ds, campo), campo);
}

void Marca(TClientDataSet& ds, Acao acao, const QString& campo)
{
    CadaLinha(ds, [&] {
        // Inverter turns S, N, S into N, S, N.
        Grava(ds, acao == Acao::Todos ? true : acao == Acao::Nenhum ? false : !Marcado(ds, campo), campo);
    });
}

Totais DosMarcados(TClientDataSet& ds, const QString& campoValor, const QString& campo)
{
    // An inactive or empty list skips the walk and returns a quantity of 0.
    Totais t;
    CadaLinha(ds, [&] {
        if (!Marcado(ds, campo)) return;
        ++t.quantidade;
        t.total += ds.FieldByName(campoValor).AsMoney();
    });
    return t;
}

QList<int> IDsMarcados(TClientDataSet& ds, const QString& campoID)
{
    QList<int> ids;
    CadaLinha(ds, [&] {
        if (Marcado(ds)) ids << ds.FieldByName(campoID).AsInteger();
    });
    return ids;
}

}  // namespace MarcacaoLista
