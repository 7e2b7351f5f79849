// What the invoice form does with numbers and the database apart from its windows: the
// number a new outgoing note takes and gives back, the conditions of the note search, the
// sums of a note, the discount or surcharge of the whole note, the tax-burden scaling and
// the state of the fiscal buttons for a note's tax-authority state.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/SqlFragment.h"
#include "platform/Money.h"

namespace NotaFiscalRotinas {

// ---- number and series

// A note number as the header holds it: nine digits with leading zeros ("0" when empty;
// a text that is no number stays as it is).
QString FormataNumero(const QString& numero);
QString FormataNumero(qint64 numero);
// The series as the header holds it: three digits ("0" when empty).
QString FormataSerie(const QString& serie);

struct NumeroReservado {
    QString numero;  // nine digits
    QString serie;   // the series as the sequence keys it
};
// Takes the next number of the company's series and records it in one indivisible step.
// Raises EKorva when it cannot.
NumeroReservado ReservaNumero(QSqlDatabase db, int idEmpresa, const QString& serie);
// Gives the number back under the series' lock, only while it is still the series' last
// (a later number another station took keeps the gap closed). True when it was removed.
bool DevolveNumero(QSqlDatabase db, int idEmpresa, const QString& serie, const QString& numero);
// The notice of a reserved number that no note will hold and the sequence keeps (another
// station took the next one): it is to be voided at the tax authority. Empty when `numero`
// is no number.
QString AvisoNumeroAInutilizar(const QString& serie, const QString& numero);

// ---- search

enum class TipoConsulta { Igual = 0, Contem = 1, Inicia = 2 };

// The search page's column entries ("Nome Fantasia", "Razão Social", "CNPJ", "Numero") and
// the lookup window's ("Chave de Acesso", "Número", "Fornecedor", "CNPJ"), with their columns.
const QStringList& CamposPesquisa();
const QStringList& CamposPesquisaEntrada();
QString ColunaDoCampo(const QString& entrada);
QString ColunaDoCampoEntrada(const QString& entrada);
// The upper-cased column against the upper-cased text, always bound: "Igual" an exact
// match (trailing blanks ignored), "Contem" anywhere, "Inicia" a prefix; wildcards literal.
SqlFragment CondicaoCampo(const QString& coluna, TipoConsulta tipo, const QString& texto);

struct Filtros {
    int status = 0;          // 0 "Nenhum", 1 "Nota em Edição", 2 "Nota Validada"
    QString situacaoSefaz;   // a letter of NFE_SITUACAO; empty: any
    int idEmpresa = 0;
};
SqlFragment CondicaoFiltros(const Filtros& f);
// The entries of the tax-authority filter and the letter of one ("Nenhum" gives "").
const QStringList& EntradasFiltroSefaz();
QString SituacaoDoFiltro(const QString& entrada);

// ---- totals

struct ItemNota {
    Money quantidade, valorTotal, desconto, acrescimo, outro, baseIcms, icms, ipi, importacao;
    Money baseIcmsSt, icmsSt;  // BASE_ICMS_ST, VALOR_ICMS_ST
    Money pis, cofins;         // VALOR_PIS, VALOR_COFINS
    Money baseImportacao;      // BASE_IMPOSTO_IMPORT
};
struct CabecalhoNota {
    Money desconto, acrescimo, frete, seguro;
};
struct TotaisNota {
    Money quantidade;
    int itens = 0;
    Money subtotal, total, baseIcms, icms, ipi, outro, importacao, baseIcmsSt, icmsSt, pis, cofins;
    Money baseImportacao;  // the items' customs base (header TOTAL_BASE_IMPOSTO_IMPORT)
    Money descontoItens, acrescimoItens;  // the items' own discounts and surcharges (header DESCONTO_ITENS, ACRESCIMO_ITENS)
};
// The note's sums: the subtotal adds the item discounts back to the net item totals (an
// item's surcharge counted by its size, whatever its sign); the ICMS-ST base and value are
// the items' own; the total takes off header and item discounts and adds surcharge, the
// items' ICMS-ST, freight, insurance, IPI, the other expenses shown (`outrasDespesas`) and
// the import tax.
TotaisNota Totaliza(const QList<ItemNota>& itens, const CabecalhoNota& cab, Money outrasDespesas);

// The freight modality of the combo's index ("9" beyond the first three) and back.
QString FreteDoIndice(int indice);
int IndiceDoFrete(const QString& frete);

// The discount or surcharge of the whole note chosen in the dialog.
enum class OperacaoDesconto { DescontoValor = 0, DescontoPercentual = 1, AcrescimoValor = 2, AcrescimoPercentual = 3,
                              Nenhuma = 4, Cancelar = 5 };
struct DescontoAcrescimo {
    Money vDesconto, vAcrescimo, porcDesconto, porcAcrescimo;
};
struct ResultadoDesconto {
    DescontoAcrescimo valores;
    QString recusa;  // the box's text when refused; the earlier values then stay
};
// `bruto` is the subtotal, `liquido` the note total of the last totalling, `restante` what
// the note comes to without its own discount or surcharge (after its items' discounts): a
// money discount must stay below both the subtotal and that, and every rate and percentage
// is taken on it (a new discount replaces the old one, it is not taken on top of it).
ResultadoDesconto AplicaDesconto(OperacaoDesconto op, Money valor, Money bruto, Money liquido, Money restante);
// The same with the note total as what remains.
ResultadoDesconto AplicaDesconto(OperacaoDesconto op, Money valor, Money bruto, Money liquido);

// ---- the fiscal buttons

// The buttons a tax-authority state decides; nullopt leaves the button as it is.
// `contingencia`, when set, decides the contingency emission after `verificarEContingencia`.
struct BotoesSituacao {
    std::optional<bool> danfeECancelar, emitir, inutilizar, preVisualizar, verificarEContingencia, contingencia;
};
BotoesSituacao BotoesDaSituacao(const QString& nfeSituacao);

// ---- the item view

// What the items are worth after their own discounts and surcharges, from their stored
// amounts (the note's subtotal less the items' discounts).
Money ValorItensLiquido(const TotaisNota& t);

}  // namespace NotaFiscalRotinas
