/*
 * Walks a loaded lot list once and adds up counts and values, overall and for status "V"; a closed
 * list gives zeros. Controls stay disabled during the walk, and the bookmark restores the position
 * before they are enabled again.
 */
#include "data/lots/TotaisLotes.h"

#include "platform/ClientDataSet.h"

namespace rel_lotes {

TTotaisLotes TTotaisLotes::DaLista(TClientDataSet& lotes)
{
    TTotaisLotes t;
    if (!lotes.Active()) return t;
    const TBookmark marca = lotes.GetBookmark();
    lotes.DisableControls();
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        const Money valor = lotes.FieldByName(QStringLiteral("VALOR_LOTE")).AsMoney();
        ++t.quantidade;
        t.total += valor;
        if (lotes.FieldByName(QStringLiteral("STATUS")).AsString().trimmed().toUpper() == QLatin1String("V")) {
            ++t.vendidos;
            t.totalVendido += valor;
        }
    }
    lotes.GotoBookmark(marca);
    lotes.EnableControls();
    return t;
}

}  // namespace rel_lotes
