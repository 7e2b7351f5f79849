/*
 * Holds the invoice form's rules that need no window: numbering, search conditions, totals,
 * discounts and button states. Reserving, returning and reporting a number belong together: a
 * number that DevolveNumero cannot return is the case AvisoNumeroAInutilizar words. Totaliza
 * produces the sums from which the form can take the amounts AplicaDesconto works on. Apart from
 * the two calls that take a database, the functions work only on their arguments and the constant
 * tables.
 */
#include "fiscal/NotaFiscalRotinas.h"

#include "data/Transacao.h"
#include "platform/Formats.h"
#include "data/fiscal/FiscalComum.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/sales/VendasComum.h"
#include "sales/rules/NFCupomRotinas.h"
#include "sales/rules/VendaValores.h"

namespace NotaFiscalRotinas {

namespace fc = fiscal_comum;

// ---------------------------------------------------------------- number and series

QString FormataNumero(qint64 numero) { return QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')); }

namespace {
// Pads but never cuts: with 3 digits "7" becomes "007" and "1234" stays "1234". Empty text gives a
// bare "0", while a typed "0" is padded to "000". Negative or non-numeric text comes back trimmed
// and otherwise unchanged.
QString formataDigitos(const QString& texto, int digitos)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    qint64 n = 0;
    if (!fc::Inteiro(t, n) || n < 0) return t;
    return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'));
}
}  // namespace

QString FormataNumero(const QString& numero) { return formataDigitos(numero, 9); }
QString FormataSerie(const QString& serie) { return formataDigitos(serie, 3); }

NumeroReservado ReservaNumero(QSqlDatabase db, int idEmpresa, const QString& serie)
{
    const NFCupomRotinas::NumeroReservado r = NFCupomRotinas::ReservaNumero(db, idEmpresa, serie);
    // Only the number is widened to nine digits; the series stays as the sequence keys it, not
    // padded by FormataSerie, so it can be handed back to DevolveNumero.
    return {FormataNumero(r.numero.toLongLong()), r.serie};
}

bool DevolveNumero(QSqlDatabase db, int idEmpresa, const QString& serie, const QString& numero)
{
    qint64 n = 0;
    if (!fc::Inteiro(numero.trimmed(), n) || n <= 0) return false;
    const QString s = SequenciaNFe::Serie(serie);
    TTransacao t(db);
    // The lock comes before the last number is read; otherwise another station could take the next
    // number between the comparison and the delete.
    SequenciaNFe::Bloqueia(db, idEmpresa, s);
    // With 120 to give back and 121 already taken, 120 stays in the sequence. The commit then only
    // ends the transaction, as nothing was changed.
    if (SequenciaNFe::Ultimo(db, idEmpresa, s) != n) {
        t.Commit();
        return false;
    }
    vendas_comum::Executa(db,
                          QStringLiteral("delete from SEQUENCIAL_NFE where ID_EMPRESA = ? and trim(SERIE) = ? and ")
                              + fc::InteiroDaColuna(QStringLiteral("NUM_NOTA")) + QStringLiteral(" = ?"),
                          {idEmpresa, s, n});
    t.Commit();
    return true;
}

QString AvisoNumeroAInutilizar(const QString& serie, const QString& numero)
{
    qint64 n = 0;
    if (!fc::Inteiro(numero.trimmed(), n) || n <= 0) return QString();
    // The first arg fills all four %1 places with the number, without leading zeros, and the
    // second fills both %2 places with the series, so the order of the two calls matters.
    return QStringLiteral("Atenção...\rO número %1 da Série %2 ficou reservado sem nota, pois outra estação já tomou o número "
                          "seguinte.\rÉ necessário inutilizar o número %1 da Série %2 na SEFAZ (Inutilizar NF-e, faixa de "
                          "%1 a %1).")
        .arg(n)
        .arg(SequenciaNFe::Serie(serie));
}

// ---------------------------------------------------------------- search

namespace {
// One combo entry and what it stands for: a column in the two search tables, a situation letter in
// kSituacoes. The column prefixes F and N must match the aliases of the query that receives the
// condition.
struct Par {
    const char* entrada;
    const char* coluna;
};
const Par kCampos[] = {{"Nome Fantasia", "F.NOMEFANTASIA"}, {"Razão Social", "F.RAZAOSOCIAL"}, {"CNPJ", "F.CNPJ"},
                       {"Numero", "N.NUMERO"}};
const Par kCamposEntrada[] = {{"Chave de Acesso", "N.CHAVE_ACESSO"}, {"Número", "N.NUMERO"}, {"Fornecedor", "F.NOMEFANTASIA"},
                              {"CNPJ", "F.CNPJ"}};
const Par kSituacoes[] = {{"Nenhum", ""},         {"Em Digitação", "E"}, {"Autorizada", "A"},   {"Cancelada", "C"},
                          {"Contigência", "X"},   {"Denegada", "D"},     {"Rejeitada", "R"},    {"Integrar txt", "I"},
                          {"Lote em Processamento", "L"}};

template <size_t N>
QStringList entradas(const Par (&pares)[N])
{
    QStringList r;
    for (const Par& p : pares) r << QString::fromUtf8(p.entrada);
    return r;
}
// The entry's text is the lookup key and must match exactly, so changing a label changes what
// callers have to pass. An unknown entry gives an empty string, the same answer as "Nenhum" in the
// situation table.
template <size_t N>
QString coluna(const Par (&pares)[N], const QString& entrada)
{
    for (const Par& p : pares)
        if (entrada == QString::fromUtf8(p.entrada)) return QString::fromLatin1(p.coluna);
    return QString();
}
}  // namespace

const QStringList& CamposPesquisa()
{
    static const QStringList l = entradas(kCampos);
    return l;
}
const QStringList& CamposPesquisaEntrada()
{
    static const QStringList l = entradas(kCamposEntrada);
    return l;
}
QString ColunaDoCampo(const QString& entrada) { return coluna(kCampos, entrada); }
QString ColunaDoCampoEntrada(const QString& entrada) { return coluna(kCamposEntrada, entrada); }

SqlFragment CondicaoCampo(const QString& col, TipoConsulta tipo, const QString& texto)
{
    // The cast goes by value, so both TipoConsulta enums must keep the same numbers for the same
    // kind of match.
    return NFCupomRotinas::CondicaoCampo(col, NFCupomRotinas::TipoConsulta(int(tipo)), texto);
}

SqlFragment CondicaoFiltros(const Filtros& f)
{
    SqlFragment s;
    if (f.status == 1) s.andWhere(QStringLiteral("upper(N.STATUS_NOTA) = ?"), QStringLiteral("E"));
    else if (f.status == 2) s.andWhere(QStringLiteral("upper(N.STATUS_NOTA) = ?"), QStringLiteral("V"));
    // The company condition is added whatever the other filters say; a status other than 1 or 2
    // adds no condition.
    s.andWhere(QStringLiteral("N.ID_EMPRESA = ?"), f.idEmpresa);
    if (!f.situacaoSefaz.isEmpty()) s.andWhere(QStringLiteral("N.NFE_SITUACAO = ?"), f.situacaoSefaz);
    return s;
}

const QStringList& EntradasFiltroSefaz()
{
    static const QStringList l = entradas(kSituacoes);
    return l;
}
QString SituacaoDoFiltro(const QString& entrada) { return coluna(kSituacoes, entrada); }

// ---------------------------------------------------------------- totals

TotaisNota Totaliza(const QList<ItemNota>& itens, const CabecalhoNota& cab, Money outrasDespesas)
{
    TotaisNota t;
    Money bruto, descontoItens;
    for (const ItemNota& i : itens) {
        t.quantidade += i.quantidade;
        ++t.itens;
        // Both branches add the surcharge's size: a total of 100 gives 105 with a surcharge of 5
        // and also with one of -5.
        bruto += i.acrescimo > Money() ? i.valorTotal + i.acrescimo : i.valorTotal - i.acrescimo;
        descontoItens += i.desconto;
        t.acrescimoItens += i.acrescimo;
        t.baseIcms += i.baseIcms;
        t.icms += i.icms;
        t.ipi += i.ipi;
        t.outro += i.outro;
        t.importacao += i.importacao;
        t.baseIcmsSt += i.baseIcmsSt;
        t.icmsSt += i.icmsSt;
        t.pis += i.pis;
        t.cofins += i.cofins;
        t.baseImportacao += i.baseImportacao;
    }
    // Sums are rounded once, after the loop, so that fractions of a cent in single items are not
    // rounded one by one.
    t.subtotal = (bruto + descontoItens).roundedHalfUp(2);
    t.descontoItens = descontoItens.roundedHalfUp(2);
    t.acrescimoItens = t.acrescimoItens.roundedHalfUp(2);
    t.baseIcms = t.baseIcms.roundedHalfUp(2);
    t.icms = t.icms.roundedHalfUp(2);
    t.ipi = t.ipi.roundedHalfUp(2);
    t.baseIcmsSt = t.baseIcmsSt.roundedHalfUp(2);
    t.icmsSt = t.icmsSt.roundedHalfUp(2);
    t.pis = t.pis.roundedHalfUp(2);
    t.cofins = t.cofins.roundedHalfUp(2);
    t.baseImportacao = t.baseImportacao.roundedHalfUp(2);
    // An item of 90 net with a discount of 10 gives a subtotal of 100; with a header discount of
    // 5, freight of 8 and ICMS-ST of 3 the total is 100 - 15 + 8 + 3 = 96. ICMS, PIS and COFINS
    // are summed for the header but do not enter the total.
    t.total = t.subtotal - (cab.desconto + descontoItens) + cab.acrescimo + t.icmsSt + cab.frete + cab.seguro + t.ipi
              + outrasDespesas + t.importacao;
    return t;
}

QString FreteDoIndice(int indice)
{
    return indice >= 0 && indice <= 2 ? QString::number(indice) : QStringLiteral("9");
}

int IndiceDoFrete(const QString& frete)
{
    const QString f = frete.trimmed();
    if (f == QLatin1String("0")) return 0;
    if (f == QLatin1String("1")) return 1;
    if (f == QLatin1String("2")) return 2;
    // Anything else, empty text included, lands on the fourth entry, which FreteDoIndice turns
    // into "9".
    return 3;
}

ResultadoDesconto AplicaDesconto(OperacaoDesconto op, Money v, Money bruto, Money liquido)
{
    return AplicaDesconto(op, v, bruto, liquido, liquido);
}

ResultadoDesconto AplicaDesconto(OperacaoDesconto op, Money v, Money bruto, Money /*liquido*/, Money restante)
{
    ResultadoDesconto r;
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    // Rates and percentages are taken on what the note comes to without the discount or
    // surcharge of its own that this one replaces (the last total still holds it).
    const Money base = restante;
    // The rate shown for a money amount, cut to two decimals: 10 on a base of 300 gives 3.33. A
    // base of zero or less gives a zero rate and avoids the division.
    const auto taxaSobre = [&](Money valor) {
        return base > Money() ? (valor * Money(100) / base).truncated(2) : Money();
    };
    switch (op) {
    case OperacaoDesconto::DescontoValor:
        // The subtotal is tested first so that the refusal names the right limit: with a subtotal
        // of 100 and 90 remaining, 100 is refused here and 95 by the next test.
        if (v >= bruto) r.recusa = QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total.");
        else if (v >= restante)
            r.recusa = QStringLiteral("Desconto não pode ser superior ou igual ao valor da nota após os descontos dos itens (%1).")
                           .arg(FormatCurr(QStringLiteral("R$ #,##0.00"), restante));
        else if (v > Money()) r.valores = {v, Money(), taxaSobre(v), Money()};
        else r.recusa = zerado;
        break;
    case OperacaoDesconto::DescontoPercentual:
        r.recusa = VendaValores::RecusaDescontoPercentual(v);
        // The typed percentage is kept as it is and the amount is cut, not rounded: 12.5% of 33.33
        // is 4.16625 and gives 4.16.
        if (r.recusa.isEmpty()) r.valores = {(v * base / Money(100)).truncated(2), Money(), v, Money()};
        break;
    case OperacaoDesconto::AcrescimoValor:
        if (v > Money()) r.valores = {Money(), v, Money(), taxaSobre(v)};
        else r.recusa = zerado;
        break;
    case OperacaoDesconto::AcrescimoPercentual:
        // That percentage of the note total, as the percentage discount takes it off.
        if (v > Money()) r.valores = {Money(), (v * base / Money(100)).truncated(2), Money(), v};
        else r.recusa = zerado;
        break;
    case OperacaoDesconto::Nenhuma:
    // Both return zero values and no refusal, so the caller must tell them apart by the operation
    // it passed.
    case OperacaoDesconto::Cancelar:
        break;
    }
    return r;
}

// ---------------------------------------------------------------- fiscal buttons

BotoesSituacao BotoesDaSituacao(const QString& nfeSituacao)
{
    // Every field starts as nullopt and a branch sets only what its state decides. A state without
    // a branch, such as "X", "L" or empty, therefore leaves all buttons as they are.
    BotoesSituacao b;
    const QString s = nfeSituacao.trimmed().toUpper();
    if (s == QLatin1String("D")) {
        // A denied note's number is spent at the authority: nothing more is issued for it,
        // nor is the number voided.
        b.danfeECancelar = false, b.emitir = false, b.inutilizar = false, b.preVisualizar = false, b.contingencia = false;
    } else if (s == QLatin1String("R")) {
        b.danfeECancelar = false, b.emitir = true, b.inutilizar = false;
    } else if (s == QLatin1String("E") || s == QLatin1String("I")) {
        b.danfeECancelar = false, b.emitir = true, b.inutilizar = true;
    } else if (s == QLatin1String("A")) {
        b.danfeECancelar = true, b.emitir = false, b.inutilizar = false, b.preVisualizar = false;
    } else if (s == QLatin1String("C")) {
        b.danfeECancelar = false, b.emitir = false, b.inutilizar = false, b.preVisualizar = false;
    } else if (s == QLatin1String("N")) {
        b.danfeECancelar = false, b.emitir = false, b.inutilizar = false, b.preVisualizar = false,
        b.verificarEContingencia = false;
    }
    return b;
}

// ---------------------------------------------------------------- the item view

Money ValorItensLiquido(const TotaisNota& t) { return t.subtotal - t.descontoItens; }

}  // namespace NotaFiscalRotinas
