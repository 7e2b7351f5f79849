/*
 * Computes rates and amounts of sale documents by cutting instead of rounding, and stores a
 * header's discount, surcharge and totals together. A dialog choice goes through
 * DescontoAcrescimoDoSubTotal into a TDescontoAcrescimo, which GravaDescontoAcrescimo then writes
 * to the header fields. Both storing functions take a snapshot of the header's change log before
 * their own writes, and take the recalculation and the totals as callbacks, with recalcula called
 * before escreveTotais.
 */
#include "sales/rules/VendaValores.h"

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/DialogService.h"

namespace VendaValores {

Money PercentualCortado(Money parte, Money total)
{
    if (total.isZero()) return Money();
    // Multiplying before dividing keeps the digits: 10 of 30 becomes 1000 / 30, cut to 33.33.
    return parte.mul(100).div(total, Rounding::Truncate).truncated(2);
}

Money ValorDoPercentualCortado(Money taxa, Money base)
{
    // The cut means a rate and its amount need not convert back: 33.33 % of 30 is 9.999 and gives
    // 9.99, not the 10 the rate came from.
    return taxa.mul(base, Rounding::Truncate).div(Money(100), Rounding::Truncate).truncated(2);
}

Money TaxaDoValor(Money taxaGravada, Money valor, Money base)
{
    if (!(valor > Money())) return Money();
    // Recomputing would change a typed rate on small amounts: 5 % of 0.99 gives 0.04, but 0.04 of
    // 0.99 is 4.04 %. The comparison finds that 5 still gives 0.04 and returns 5.
    if (taxaGravada > Money() && ValorDoPercentualCortado(taxaGravada, base) == valor) return taxaGravada;
    return PercentualCortado(valor, base);
}

void Informa(const QString& texto)
{
    Dialogs().MessageBox(texto, QStringLiteral("Informação do Sistema"), MB_OK | MB_ICONINFORMATION);
}

bool Pergunta(const QString& texto, const QString& titulo)
{
    return Dialogs().MessageBox(texto, titulo, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

QString RecusaDescontoPercentual(Money taxa)
{
    if (taxa > Money(99)) return QStringLiteral("Desconto não pode ser superior a 99%.");
    if (taxa <= Money()) return QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    return QString();
}

bool DescontoAcrescimoDoSubTotal(int operacao, Money v, Money base, TDescontoAcrescimo& r)
{
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    const auto recusa = [](const QString& m) {
        Informa(m);
        return false;
    };
    // Starts with both pairs at zero, so accepting a discount clears a stored surcharge and the
    // other way round.
    TDescontoAcrescimo n;
    switch (operacao) {
    case opDescontoDinheiro:
        // Tested before the zero check, so over a zero subtotal a value of 0 gets this message and
        // not the other.
        if (v >= base) return recusa(QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
        if (v <= Money()) return recusa(zerado);
        n.desconto = v;
        n.taxaDesconto = PercentualCortado(v, base);
        break;
    case opDescontoPercentual:
        if (const QString motivo = RecusaDescontoPercentual(v); !motivo.isEmpty()) return recusa(motivo);
        n.taxaDesconto = v;
        n.desconto = ValorDoPercentualCortado(v, base);
        break;
    case opAcrescimoDinheiro:
        if (v <= Money()) return recusa(zerado);
        n.acrescimo = v;
        n.taxaAcrescimo = PercentualCortado(v, base);
        break;
    case opAcrescimoPercentual:
        // A surcharge has no upper limit: 150 % passes, where a percentage discount stops at 99 %.
        if (v <= Money()) return recusa(zerado);
        n.taxaAcrescimo = v;
        n.acrescimo = ValorDoPercentualCortado(v, base);
        break;
    default:
        break;  // the empty line and the cancelling clear both
    }
    r = n;
    return true;
}

bool GravaDescontoAcrescimo(TClientDataSet& ds, const TDescontoAcrescimo& r, const std::function<void()>& recalcula,
                            const std::function<bool()>& escreveTotais)
{
    const auto editando = [&ds] { return ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit; };
    // What the header holds before the choice: held again when the write fails.
    const TClientDataSet::ChangeLogState antes = ds.SaveChangeLog();
    if (!editando()) ds.Edit();
    ds.FieldByName(QStringLiteral("TAXADESCONTO")).SetAsMoney(R2(r.taxaDesconto));
    ds.FieldByName(QStringLiteral("TAXAACRESCIMO")).SetAsMoney(R2(r.taxaAcrescimo));
    ds.FieldByName(QStringLiteral("DESCONTO")).SetAsMoney(R2(r.desconto));
    ds.FieldByName(QStringLiteral("ACRESCIMO")).SetAsMoney(R2(r.acrescimo));
    recalcula();
    // The discount or surcharge and the totals derived from it are written by one statement.
    bool gravou = escreveTotais();
    // Post and apply run only once the totals are in the header, and the apply counts as success
    // only when it returns 0.
    if (gravou) {
        ds.Post();
        gravou = ds.ApplyUpdates(0) == 0;
    }
    if (!gravou) {
        // Changed at another station, the header now shows the row as stored; otherwise it
        // holds again what it held before the choice. Either way the figures shown are its own.
        if (!ds.ChangedElsewhere()) ds.RestoreChangeLog(antes);
        recalcula();
    }
    if (ds.Active() && !ds.IsEmpty() && !editando()) ds.Edit();
    return gravou;
}

bool ExcluiItemComTotais(TClientDataSet& documento, const QString& rotulo, const std::function<bool()>& exclui,
                         const std::function<void()>& recalcula, const std::function<bool()>& escreveTotais)
{
    const auto editando = [&documento] {
        return documento.State() == TDataSetState::dsInsert || documento.State() == TDataSetState::dsEdit;
    };
    // Posting first puts the pending edits into the snapshot below, so restoring it undoes the
    // header writes made here and not those edits.
    if (editando()) documento.Post();
    const TClientDataSet::ChangeLogState antes = documento.SaveChangeLog();
    bool excluiu = false;
    try {
        // Lives inside the try, so on an exception it is already destroyed when the catch shows
        // its message.
        TTransacao t(DMServer);
        excluiu = exclui();
        if (excluiu) {
            recalcula();
            if (escreveTotais()) {
                documento.Post();
                excluiu = documento.ApplyUpdates(0) == 0;
            }
        }
        if (excluiu) t.Commit();
        else t.Rollback();
    } catch (const EKorva& e) {
        excluiu = false;
        TDMClientBase::MostraErroSQL(rotulo, e.message());
    }
    if (!excluiu) documento.RestoreChangeLog(antes);
    if (documento.Active() && !documento.IsEmpty() && !editando()) documento.Edit();
    return excluiu;
}

}  // namespace VendaValores
