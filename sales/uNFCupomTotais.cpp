/*
 * Works out what a receipt comes to and writes it back into the receipt's data set. Item rows are
 * read from the database and summed by SubTotalizaCupomAtual, which leaves gross, net, cost and
 * tax sums in the v* members. AtualizarTotaisCupom then runs the items through the tax model,
 * which can replace some of those members, and copies them into the receipt's fields, so the
 * subtotal has to run first. A discount or surcharge on the whole receipt is checked against the
 * last subtotal, then sends both steps through again. Writes pass through editar and gravar, and
 * bGravarNoSalvar makes gravar leave the storing to a later save.
 */
#include "sales/uNFCupomTotais.h"
#include "data/OndeSeDefine.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <optional>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/sales/ConversaoCST.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "sales/rules/NFCupomFiscal.h"
#include "sales/taxes/UClsCalcNF.h"
#include "formparts/UDescontoAcrescimo.h"
#include "sales/rules/VendaValores.h"

using namespace UClsCalcNF;
using VendaValores::R2;
using VendaValores::T2;

namespace {

// Goes through the value's text rather than a double, so decimal amounts keep their exact digits.
// Null counts as zero, which lets the sums add optional columns without testing them.
Money dinheiro(const QVariant& v)
{
    if (v.isNull()) return Money();
    return Money::fromSqlText(v.toString());
}

QString reais(Money v) { return FormatCurr(QStringLiteral("R$ #,##0.00"), v); }

// The model's situation of a normal-regime pair ("00" ... "90"); cstVazio when none.
TCST_ICMS situacaoICMS(const QString& par)
{
    static const std::pair<const char*, TCST_ICMS> mapa[] = {
        {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40}, {"41", cst41}, {"45", cst45},
        {"50", cst50}, {"51", cst51}, {"60", cst60}, {"70", cst70}, {"80", cst80}, {"81", cst81}, {"90", cst90}};
    for (const auto& p : mapa)
        if (par == QLatin1String(p.first)) return p.second;
    return cstVazio;
}

// The model's CSOSN of a Simples Nacional code ("101" ... "900"); false when none.
bool situacaoCSOSN(const QString& codigo, TCSOSN& csosn)
{
    static const std::pair<const char*, TCSOSN> mapa[] = {
        {"101", csosn101}, {"102", csosn102}, {"103", csosn103}, {"201", csosn201}, {"202", csosn202},
        {"203", csosn203}, {"300", csosn300}, {"400", csosn400}, {"500", csosn500}, {"900", csosn900}};
    for (const auto& p : mapa)
        if (codigo == QLatin1String(p.first)) {
            // Written only on a match: when the code is unknown the caller's variable keeps the
            // value it had, and the caller relies on that for its default.
            csosn = p.second;
            return true;
        }
    return false;
}

}  // namespace

// Without arguments the object works on the application-wide data modules. The methods use cupom_
// and server_ without testing them, so one source of each has to exist before they are called.
TNFCupomTotais::TNFCupomTotais(TClientDataSet* cupom, TDMServer* server)
    : cupom_(cupom ? cupom : (DMClient ? DMClient->cdsCupomFiscal : nullptr)), server_(server ? server : DMServer)
{
}

int TNFCupomTotais::CodigoModalidadeFrete(const QString& texto)
{
    // The comparison is exact apart from outer blanks, so an empty text, a different case or an
    // unlisted wording ends in 9.
    const QString t = texto.trimmed();
    if (t == QLatin1String("Por Conta do Emitente")) return 0;
    if (t == QStringLiteral("Por Conta do Destinatário/Remetente")) return 1;
    if (t == QLatin1String("Por Conta de Terceiros")) return 2;
    return 9;
}

Money TNFCupomTotais::campo(const char* nome) const
{
    // A field the data set lacks and a null one both read as zero, so the formulas built on this
    // can name optional amounts freely.
    TField* f = cupom_->FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

int TNFCupomTotais::idCupom() const
{
    return cupom_->FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
}

bool TNFCupomTotais::fechado() const
{
    return cupom_->FieldByName(QStringLiteral("VALIDADO")).AsString().trimmed() == QLatin1String("S");
}

void TNFCupomTotais::editar()
{
    // A data set already in edit or insert is left alone. Keeping the insert state matters,
    // because gravar uses it to tell a receipt that is not stored yet.
    if (cupom_->State() != TDataSetState::dsEdit && cupom_->State() != TDataSetState::dsInsert) cupom_->Edit();
}

bool TNFCupomTotais::gravar()
{
    // A receipt not stored yet is written by the save that follows, inside its transaction and
    // with its insert audit row; so is everything written while the save is being prepared.
    if (cupom_->State() == TDataSetState::dsInsert || bGravarNoSalvar) return true;
    // Post has to come first, as the apply sends only posted changes. True is also what the
    // postponed case above returns, so it does not prove that anything reached the database.
    cupom_->Post();
    // What the user chose and the figures derived from it go only over the receipt as this
    // station read it: one changed at another station meanwhile is refused and shown as stored.
    const bool ok = cupom_->ApplyUpdatesComoLido(0) == 0;
    // The receipt goes back to edit whether or not the apply succeeded, so callers can go on
    // setting fields straight after a write.
    editar();
    return ok;
}

QString TNFCupomTotais::regime() const
{
    // The regime set on this object wins, and the data module's is used only when it is blank. The
    // result is trimmed and upper case for the one-letter comparisons, and may still be empty.
    const QString r = Emit_TipoRegime.trimmed().toUpper();
    if (!r.isEmpty() || !DMClient) return r;
    return DMClient->Emit_TipoRegime.trimmed().toUpper();
}

std::vector<TNFCupomTotais::Item> TNFCupomTotais::itens() const
{
    // Rows come from the table and not from a data set in memory, so an item change counts only
    // once it is in CUPOMITEM. A failed query shows its error and returns an empty list, which
    // callers treat like a receipt without items.
    std::vector<Item> r;
    const int empresa = cupom_->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    QSqlQuery q(server_->Conexao());
    q.setForwardOnly(true);
    // Keeps numeric columns out of binary floating point on their way to dinheiro.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral("select ID, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, "
                             "VALORTOTAL, BASE_ICMS, VALOR_ICMS, VALOR_PIS, VALOR_COFINS, VALOR_IPI, IPI, ICMS, "
                             "RED_BASE_CALC_ICMS, CST, NCM, BASE_ICMS_ST, VALOR_ICMS_ST from CUPOMITEM "
                             "where IDCUPOM = ? and ID_EMPRESA = ? order by ID"));
    q.addBindValue(idCupom());
    q.addBindValue(empresa);
    if (!q.exec()) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Item Cupom 1"), q.lastError().text());
        return r;
    }
    while (q.next()) {
        Item i;
        // Columns are read by position, so the order of the select list and these indexes must
        // change together.
        i.id = q.value(0).toInt();
        i.idProduto = q.value(1).toInt();
        i.quantidade = dinheiro(q.value(2));
        i.preco = dinheiro(q.value(3));
        i.precoCusto = dinheiro(q.value(4));
        i.valorDesconto = dinheiro(q.value(5));
        i.valorAcrescimo = dinheiro(q.value(6));
        i.valorTotal = dinheiro(q.value(7));
        i.baseICMS = dinheiro(q.value(8));
        i.valorICMS = dinheiro(q.value(9));
        i.valorPIS = dinheiro(q.value(10));
        i.valorCOFINS = dinheiro(q.value(11));
        i.valorIPI = dinheiro(q.value(12));
        // The three rates become doubles because the tax model takes them so; the amounts stay
        // Money.
        i.ipi = dinheiro(q.value(13)).toDouble();
        i.icms = dinheiro(q.value(14)).toDouble();
        i.reducao = dinheiro(q.value(15)).toDouble();
        i.cst = q.value(16).toString();
        i.ncm = q.value(17).toString();
        i.baseICMSST = dinheiro(q.value(18));
        i.valorICMSST = dinheiro(q.value(19));
        r.push_back(i);
    }
    return r;
}

// ---------------------------------------------------------------------- subtotal

Money TNFCupomTotais::TaxaDoCupom(Money taxaGravada, Money valorCupom, Money valorItens, Money bruto, Money base)
{
    // A rate typed for the whole receipt stays as typed while the amount it gave is still the
    // one it gives of the receipt (its cut amount, read back, would give another rate).
    if (valorItens.isZero() && valorCupom > Money() && taxaGravada > Money()
        && VendaValores::ValorDoPercentualCortado(taxaGravada, base) == valorCupom)
        return taxaGravada;
    // Otherwise the rate covers both kinds together, over the gross: a receipt discount of 10.00
    // plus 20.00 on the items, with a gross of 200.00, gives 30 over 200, or 15%.
    return VendaValores::PercentualCortado(valorCupom + valorItens, bruto);
}

void TNFCupomTotais::SubTotalizaCupomAtual()
{
    // The loop adds straight into these members, so without this reset a second run would count
    // the items twice.
    vValorBaseICMS = vValorICMS = vValorBaseICMSST = vValorICMSST = vValorPIS = vValorCOFINS = vValorIPI = Money();
    Money bruto, custo, pecas, descontoItens, acrescimoItens;
    const int finalidade = cupom_->FieldByName(QStringLiteral("FINALIDADE")).AsInteger();
    const int complemento = cupom_->FieldByName(QStringLiteral("TIPO_COMPLEMENTO")).AsInteger();
    for (const Item& i : itens()) {
        pecas += i.quantidade;
        // An ordinary receipt is priced as quantity by unit value: 3 pieces at 10.00 with a cost
        // of 6.00 add 30.00 and 18.00. With FINALIDADE 2, complement type 1 takes the stored item
        // total as both gross and cost, type 2 forces both to zero, and another type adds nothing.
        // Pieces and taxes are summed in each case.
        if (finalidade != 2) {
            bruto += i.quantidade.mul(i.preco);
            custo += i.quantidade.mul(i.precoCusto);
        } else if (complemento == 1) {
            bruto += i.valorTotal;
            custo += i.valorTotal;
        } else if (complemento == 2) {
            bruto = custo = Money();
        }
        // An item may carry both a discount and a surcharge: both count.
        acrescimoItens += i.valorAcrescimo;
        descontoItens += i.valorDesconto;
        vValorBaseICMS += i.baseICMS;
        vValorICMS += i.valorICMS;
        vValorBaseICMSST += i.baseICMSST;
        vValorICMSST += i.valorICMSST;
        vValorPIS += i.valorPIS;
        vValorCOFINS += i.valorCOFINS;
        vValorIPI += i.valorIPI;
    }

    // Rates and item sums are stored only in edit state. In another state the labels and the net
    // below work with what the fields already hold.
    if (cupom_->State() == TDataSetState::dsEdit) {
        // What the receipt's own discount or surcharge is a percentage of (as when it is chosen).
        const Money base = bruto + acrescimoItens - descontoItens + campo("TOTAL_FRETE") + campo("OUTRAS_DESPESAS_ACESSORIAS")
                           - campo("TOTALTROCA");
        porcDesconto = TaxaDoCupom(campo("TAXADESCONTO"), campo("DESCONTO"), descontoItens, bruto, base);
        porcAcrescimo = TaxaDoCupom(campo("TAXAACRESCIMO"), campo("ACRESCIMO"), acrescimoItens, bruto, base);
        // These item sums must be in the fields before the net is computed, because the formula
        // further down reads them back through campo.
        cupom_->FieldByName(QStringLiteral("DESCONTO_NO_ITEM")).SetAsMoney(descontoItens);
        cupom_->FieldByName(QStringLiteral("TAXADESCONTO")).SetAsMoney(porcDesconto);
        cupom_->FieldByName(QStringLiteral("ACRESCIMO_NO_ITEM")).SetAsMoney(acrescimoItens);
        cupom_->FieldByName(QStringLiteral("TAXAACRESCIMO")).SetAsMoney(porcAcrescimo);
        gravar();
    }

    lblDescrAcresc = QStringLiteral("Acréscimo : ") + FormatCurr(QStringLiteral("0.000%"), campo("TAXAACRESCIMO"));
    lblAcrescimo = reais(campo("ACRESCIMO") + campo("ACRESCIMO_NO_ITEM"));
    lblDescrDesc = QStringLiteral("Desconto : ") + FormatCurr(QStringLiteral("0.000%"), campo("TAXADESCONTO"));
    lblDesconto = reais(campo("DESCONTO") + campo("DESCONTO_NO_ITEM"));

    // Half-even rounding to four places settles ties on the even digit: 2.00005 becomes 2.0000 and
    // 2.00015 becomes 2.0002. It comes before the net so that gross and net start from the same
    // figure.
    bruto = bruto.roundedHalfEven(4);
    custo = custo.roundedHalfEven(4);
    vCusto = custo;
    vPecas = pecas;
    LSomaPecas = QStringLiteral("  Total quantidade peças : ") + FormatCurr(QStringLiteral("0.0"), pecas);

    // Example: gross 200.00, item surcharge 5.00, discounts 10.00 and 20.00, freight 15.00 and an
    // exchange of 30.00 give 200 + 5 - 30 + 15 - 30 = 160.00.
    const Money liquido = bruto + campo("ACRESCIMO") + campo("ACRESCIMO_NO_ITEM")
                          - (campo("DESCONTO") + campo("DESCONTO_NO_ITEM")) + campo("TOTAL_FRETE")
                          + campo("OUTRAS_DESPESAS_ACESSORIAS") - campo("TOTALTROCA");
    lblSubTotal = reais(bruto);
    lblValorTotal = reais(liquido);
    lblTroco = reais(campo("TROCO"));
    vValorBruto = bruto;
    vValorLiquido = liquido;

    Money margem;
    // The exchange is added back because it lowered the net without lowering what the goods sold
    // for. With net 160.00, exchange 30.00 and cost 95.00 the margin is 190 * 100 / 95 - 100 =
    // 100%. A zero cost leaves the margin at zero and avoids the division.
    if (!custo.isZero()) margem = (campo("TOTALTROCA") + liquido).mul(100).div(custo) - Money(100);
    LMargem = FormatCurr(QStringLiteral("0.00 %"), margem);
}

// ---------------------------------------------------------------------- discount or surcharge

void TNFCupomTotais::AplicarDescontoAcrescimoCupom()
{
    // AplicarDescontoAcrescimo repeats both tests; making them here as well keeps the dialog from
    // opening for a receipt that would be refused anyway.
    if (fechado()) {
        VendaValores::Informa(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    if (vValorLiquido <= Money()) {
        VendaValores::Informa(QStringLiteral("Atenção...\rSub-total do cupom menor ou igual a Zero (0) ."));
        return;
    }
    auto dialogo = std::make_unique<TFDescontoAcrescimo>();
    Dialogs().ShowModal(dialogo.get());
    if (!dialogo->confirmou) return;
    // The selected line's index is passed as the operation code, so the order of the combo's lines
    // has to follow the op constants.
    AplicarDescontoAcrescimo(dialogo->ComboOperacao->currentIndex(), dialogo->Valor());
}

bool TNFCupomTotais::AplicarDescontoAcrescimo(int operacao, Money v)
{
    // Works from vValorLiquido and vValorBruto as the last subtotal left them, so a subtotal must
    // have run since the items last changed. False means the choice was refused or could not be
    // stored; true also covers a write left to the save.
    if (fechado()) {
        VendaValores::Informa(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return false;
    }
    if (vValorLiquido <= Money()) {
        VendaValores::Informa(QStringLiteral("Atenção...\rSub-total do cupom menor ou igual a Zero (0) ."));
        return false;
    }
    // Percentages of the whole receipt are taken of the net without the discount or
    // surcharge it carries now, which the new choice replaces.
    const Money base = vValorLiquido + campo("DESCONTO") - campo("ACRESCIMO");
    // The limit is a percentage and is tested only when above zero, so zero means no limit. It is
    // compared with the receipt's own rate; discounts on items are not counted in it, and
    // surcharges are not limited.
    const Money limite = ConfigGerais::Decimal(QStringLiteral("LIMITE_DESCONTO_VENDA"));
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    const QString acimaLimite = QStringLiteral("Valor do desconto maior que Limite permitido. Operação não realizada.");
    Money desconto, acrescimo, taxaDesconto, taxaAcrescimo;
    switch (operacao) {
    case opDescontoDinheiro:
        // Both upper bounds are needed. With a gross of 100.00 and item discounts of 20.00 the
        // base is 80.00, so 90.00 passes here and fails below; with freight of 20.00 and no item
        // discount the base is 120.00, and 110.00 is stopped only here.
        if (v >= vValorBruto) {
            VendaValores::Informa(QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
            return false;
        }
        // Nor what the receipt still comes to after its items' own discounts.
        if (v >= base) {
            VendaValores::Informa(QStringLiteral("Desconto não pode ser superior ou igual ao valor do cupom após os descontos "
                                                 "dos itens (%1).")
                                      .arg(reais(base)));
            return false;
        }
        // Once this passes, the value lies above zero and below the base, so the base is positive
        // when the rate divides by it.
        if (v <= Money()) {
            VendaValores::Informa(zerado);
            return false;
        }
        taxaDesconto = VendaValores::PercentualCortado(v, base);
        if (limite > Money() && limite < taxaDesconto) {
            VendaValores::Informa(acimaLimite);
            return false;
        }
        desconto = v;
        break;
    case opDescontoPercentual:
        // The rule answers with the reason for refusing, and an empty text means the percentage is
        // accepted.
        if (const QString motivo = VendaValores::RecusaDescontoPercentual(v); !motivo.isEmpty()) {
            VendaValores::Informa(motivo);
            return false;
        }
        taxaDesconto = v;
        if (limite > Money() && limite < taxaDesconto) {
            VendaValores::Informa(acimaLimite);
            return false;
        }
        // The typed rate is kept and the amount follows from it: 10% of a base of 80.00 is 8.00.
        // TaxaDoCupom later repeats this same calculation to recognise the rate as typed.
        desconto = VendaValores::ValorDoPercentualCortado(v, base);
        break;
    case opAcrescimoDinheiro:
        if (v <= Money()) {
            VendaValores::Informa(zerado);
            return false;
        }
        acrescimo = v;
        taxaAcrescimo = VendaValores::PercentualCortado(v, base);
        break;
    case opAcrescimoPercentual:
        if (v <= Money()) {
            VendaValores::Informa(zerado);
            return false;
        }
        taxaAcrescimo = v;
        acrescimo = VendaValores::ValorDoPercentualCortado(v, base);
        break;
    default:
        break;  // the empty line and "Cancelar Desconto ou Acréscimo" clear both
    }
    // Each case fills only its own pair of amount and rate, so the opposite pair is still zero
    // here and choosing a discount wipes an earlier surcharge, and the reverse.
    vDesconto = desconto;
    vAcrescimo = acrescimo;
    porcDesconto = taxaDesconto;
    porcAcrescimo = taxaAcrescimo;

    // The choice, the rates and the totals it leaves are written by one apply (a receipt not
    // stored yet, or one being saved, by the save): never a discount beside the old totals.
    const bool grava = cupom_->State() != TDataSetState::dsInsert && !bGravarNoSalvar;
    std::optional<TClientDataSet::ChangeLogState> antes;
    // Taken before the first field changes, since this is the state a failed apply goes back to.
    if (grava) antes = cupom_->SaveChangeLog();
    // Raises the flag for a scope and puts back its earlier value, also when an exception leaves
    // the scope. A call made while a save is being prepared therefore finds the flag still raised
    // afterwards.
    struct Adia {
        bool& flag;
        const bool era;
        explicit Adia(bool& f) : flag(f), era(f) { flag = true; }
        ~Adia() { flag = era; }
    };
    {
        Adia adia(bGravarNoSalvar);
        editar();
        cupom_->FieldByName(QStringLiteral("TAXADESCONTO")).SetAsMoney(R2(porcDesconto));
        cupom_->FieldByName(QStringLiteral("TAXAACRESCIMO")).SetAsMoney(R2(porcAcrescimo));
        cupom_->FieldByName(QStringLiteral("DESCONTO")).SetAsMoney(R2(vDesconto));
        cupom_->FieldByName(QStringLiteral("ACRESCIMO")).SetAsMoney(R2(vAcrescimo));
        // The order matters: the subtotal reads the discount and surcharge fields just written,
        // and the totals step then stores the figures the subtotal leaves. With the flag raised,
        // the gravar calls inside both write nothing.
        SubTotalizaCupomAtual();
        AtualizarTotaisCupom();
    }
    // The guard's scope has ended, so this gravar really applies, sending the choice and its
    // totals together.
    if (!grava || gravar()) return true;
    // Nothing stored. Changed at another station, the receipt now shows the row as stored (the
    // apply said so); otherwise it holds again what it held before the choice. The totals box
    // shows that receipt's own figures.
    if (!cupom_->ChangedElsewhere()) cupom_->RestoreChangeLog(*antes);
    // The figures are worked out again from the restored or reloaded receipt, with writing held
    // back so that the refused apply is not tried a second time.
    Adia adia(bGravarNoSalvar);
    editar();
    SubTotalizaCupomAtual();
    return false;
}

// ---------------------------------------------------------------------- totals and taxes

void TNFCupomTotais::AtualizarTotaisCupom()
{
    // A closed receipt keeps its stored totals. For an open one, the v* members must already hold
    // the current subtotal, because they are copied into the fields below.
    if (fechado()) return;
    editar();

    const int forma = cupom_->FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).AsInteger();
    const int empresa = cupom_->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    // The form as the emission reads it: another company's when the list offers every company's.
    const QString aVista = NFCupomFiscal::LeFormaPagamento(server_->Conexao(), forma, empresa).tipoAVista;
    // Only "N" gives "1"; a blank or any other value gives "0".
    cupom_->FieldByName(QStringLiteral("INDICADOR_FORMA_PAGAMENTO"))
        .SetAsString(aVista == QLatin1String("N") ? QStringLiteral("1") : QStringLiteral("0"));

    avisosCST.clear();
    // Has to precede the assignments below, since it may replace gross, net and IPI with the tax
    // model's. Without items the subtotal's own figures are stored.
    if (!itens().empty()) CalcularTributosCupom();

    cupom_->FieldByName(QStringLiteral("TOTALBRUTO")).SetAsMoney(R2(vValorBruto));
    cupom_->FieldByName(QStringLiteral("TOTALLIQUIDO")).SetAsMoney(R2(vValorLiquido));
    cupom_->FieldByName(QStringLiteral("TROCA")).SetAsMoney(R2(vValorTrocaUsar));
    cupom_->FieldByName(QStringLiteral("BASE_CALC_ICMS")).SetAsMoney(vValorBaseICMS);
    cupom_->FieldByName(QStringLiteral("TOTICMS")).SetAsMoney(vValorICMS);
    // The ICMS-ST totals are their items' sums.
    cupom_->FieldByName(QStringLiteral("BASE_CALC_ICMS_ST")).SetAsMoney(vValorBaseICMSST);
    cupom_->FieldByName(QStringLiteral("VALOR_ICMS_ST")).SetAsMoney(vValorICMSST);
    cupom_->FieldByName(QStringLiteral("TOTISS")).SetAsMoney(Money());
    cupom_->FieldByName(QStringLiteral("TOTPIS")).SetAsMoney(vValorPIS);
    cupom_->FieldByName(QStringLiteral("TOTCOFINS")).SetAsMoney(vValorCOFINS);
    cupom_->FieldByName(QStringLiteral("TOTIPI")).SetAsMoney(vValorIPI);
    cupom_->FieldByName(QStringLiteral("CPF_CNPJ_CLIENTE")).SetAsString(sCpfCnpjCliente);
    // Outside sale mode the freight type already in the receipt is left as it is.
    if (bModoVenda)
        cupom_->FieldByName(QStringLiteral("TIPO_FRETE")).SetAsInteger(CodigoModalidadeFrete(sModalidadeFrete));
    gravar();
}

void TNFCupomTotais::CalcularTributosCupom()
{
    // The recipient: the receipt's client, unless it is loaded already.
    const int cliente = cupom_->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    TClientDataSet* dest = DMClient ? DMClient->sdsClienteFornecedor_Dest_NFe : nullptr;
    // Reloading is skipped when the loaded row already has the client's ID. Whether there is a
    // recipient is tested afterwards, as the selection may find no row.
    if (dest && !(dest->Active() && !dest->IsEmpty() && dest->FieldByName(QStringLiteral("ID")).AsString() == QString::number(cliente)))
        DMClient->Selecionar_ClienteFonrecedor_Dest_NFe(QStringLiteral("CLIENTE"),
                                                        SqlFragment(QStringLiteral(" and D.ID = ?"), {cliente}));
    const bool temDestinatario = dest && dest->Active() && !dest->IsEmpty();

    TNotaFiscal nota(nullptr);
    auto* item = new TItemNF(&nota);
    nota.Inicializar();

    TValoresNF* valores = nota.ValoresNF();
    // Amounts that belong to the whole receipt go into the note apart from the items, and must be
    // there before the note's totals are read at the end.
    valores->VL_FRETE = R2(campo("TOTAL_FRETE"));
    valores->VL_SEGURO = R2(campo("TOTAL_SEGURO"));
    valores->VL_TROCAS_DEV = R2(campo("TOTALTROCA"));
    valores->VL_DESCONTO_GLOBAL = R2(campo("DESCONTO"));
    valores->VL_ACRESCIMO_GLOBAL = R2(campo("ACRESCIMO"));
    valores->VL_DESPACESS = R2(campo("OUTRAS_DESPESAS_ACESSORIAS"));

    const QString r = regime();
    nota.EmitenteNF()->NomeRazaoSocial = Emit_Razao;
    nota.EmitenteNF()->Estado = Emit_UF;
    // Any other regime text leaves the CRT as Inicializar set it, and the items are then handled
    // as CST pairs.
    if (r == QLatin1String("S")) nota.EmitenteNF()->CRT = crtSimplesNacional;
    else if (r == QLatin1String("P")) nota.EmitenteNF()->CRT = crtSimplesExcessoReceita;
    else if (r == QLatin1String("R")) nota.EmitenteNF()->CRT = crtRegimeNormal;
    if (temDestinatario) {
        TField* razao = dest->FindField(QStringLiteral("RAZAOSOCIAL"));
        nota.DestinatarioNF()->NomeRazaoSocial = razao ? razao->AsString() : QString();
        nota.DestinatarioNF()->Estado = dest->FieldByName(QStringLiteral("UF")).AsString().trimmed();
    }
    // A sale without the recipient's state (a consumer at the counter) stays inside the
    // issuer's state; a state that is not one stops the calculation with its message.
    if (nota.DestinatarioNF()->Estado.isEmpty()) nota.DestinatarioNF()->Estado = Emit_UF;
    nota.Observacoes() << QStringLiteral("Convênio ICMS nº 85/1993.");

    item->Inicializar();
    for (const Item& i : itens()) {
        // One item object is refilled on each turn, so a field not assigned here would carry over
        // from the previous item.
        item->Item = i.id;
        item->AliqMVA = 0;
        item->AliqIPI = i.ipi;
        item->Quantidade = i.quantidade.toDouble();
        item->ValorUnitario = i.preco;
        item->ValorDesconto_Item = i.valorDesconto;
        item->ValorAcrescimo_Item = i.valorAcrescimo;
        item->ReducaoICMS = i.reducao;
        item->AliquotaICMS = i.icms;
        // The substitution the item's entry worked out is the one the NF-e sends: the total carries it.
        item->ValorICMSST_Informado = i.valorICMSST;
        // The code is the goods' origin followed by the situation: a CST pair under the
        // normal regimes, a CSOSN under Simples Nacional (a CST pair there is translated).
        const QString codigo = i.cst.trimmed();
        bool valido = true;
        if (r == QLatin1String("S")) {
            // Origin and CSOSN ("0102"), a CSOSN written without its origin ("102"), or a
            // CST pair after the origin ("041"), which the regime's map turns into a CSOSN.
            TCSOSN csosn = csosn900;
            // "0102" is cut to "102" and matches at once, while "102" is tried whole. "041" is no
            // CSOSN, so its pair "41" goes through the regime's map. A three-character code is
            // tried as a CSOSN first, so "300" counts as CSOSN 300 and not as origin 3 with pair
            // 00.
            valido = situacaoCSOSN(codigo.size() >= 4 ? codigo.mid(1, 3) : codigo, csosn)
                     || situacaoCSOSN(ConversaoCST::SituacaoNoRegime(codigo.mid(1, 2), r), csosn);
            item->CSOSN = csosn;
            item->CST_ICMS = valido ? cstICMSSN : cstVazio;
        } else {
            // Skips the origin digit: "060" gives "60" and cst60. A code too short to hold a pair
            // finds no entry and ends as cstVazio.
            item->CST_ICMS = situacaoICMS(codigo.mid(1, 2));
            valido = item->CST_ICMS != cstVazio;
        }
        if (!valido) {
            const QString aviso = ComOndeSeDefine(QStringLiteral("Atenção...\rCST do item vazia para o Calculo dos Tributos.\rCódigo Produto ID: ")
                                                      + QString::number(i.idProduto),
                                                  QStringLiteral("ac_cad_produto"), QStringLiteral("Defina"));
            // The warning does not stop the calculation: the item is still added with an empty
            // situation. The list is cleared by AtualizarTotaisCupom, so it holds the warnings of
            // the latest run.
            avisosCST << aviso;
            Dialogs().ShowMessage(aviso);
        }
        item->CodProduto = QString::number(i.idProduto);
        item->DescProduto = QStringLiteral("Descricao Produto");
        item->NCMSH = TDMClient::MascaraNCM(i.ncm);
        nota.ItensNF()->Add(&nota, item);
    }

    // With FINALIDADE 2 the gross, net and IPI from the subtotal stand. Otherwise the note's
    // totals replace them, while the ICMS, ICMS-ST, PIS and COFINS sums stay those of the stored
    // items.
    if (cupom_->FieldByName(QStringLiteral("FINALIDADE")).AsInteger() != 2) {
        vValorBruto = R2(valores->VL_TOTAL_PROD());
        vValorLiquido = R2(valores->VL_TOTAL_NF());
        // The IPI that enters the note total is the one stored with it.
        vValorIPI = valores->VL_IPI();
    }
}

void TNFCupomTotais::GravarDadosIBPT(int iIDCupom)
{
    // Without the client data module the four amounts stay zero and the version empty, and they
    // are stored like that.
    Money nacional, importado, estadual, municipal;
    QString versao;
    if (DMClient) DMClient->CalculaIBPT_Cupom(iIDCupom, nacional, importado, estadual, municipal, versao);
    // The receipt's own discount or surcharge, over what its items come to after theirs.
    if (campo("DESCONTO") > Money() || campo("ACRESCIMO") > Money()) {
        // Reads fields written by the subtotal and totals steps, so those must have run. A gross
        // of 200.00 with item discounts of 20.00 and surcharges of 5.00 gives 185.00 as the amount
        // the receipt's own discount or surcharge is spread over.
        const Money itens = campo("TOTALBRUTO") - campo("DESCONTO_NO_ITEM") + campo("ACRESCIMO_NO_ITEM");
        for (Money* v : {&nacional, &importado, &estadual, &municipal})
            *v = R2(TDMClient::RateiaIBPT(*v, itens, campo("DESCONTO"), campo("ACRESCIMO")));
    }
    editar();
    cupom_->FieldByName(QStringLiteral("TOTAL_IBPT_NACIONAL_FEDERAL")).SetAsMoney(nacional);
    cupom_->FieldByName(QStringLiteral("TOTAL_IBPT_IMPORTADO_FEDERAL")).SetAsMoney(importado);
    cupom_->FieldByName(QStringLiteral("TOTAL_IBPT_ESTADUAL")).SetAsMoney(estadual);
    cupom_->FieldByName(QStringLiteral("TOTAL_IBPT_MUNICIPAL")).SetAsMoney(municipal);
    cupom_->FieldByName(QStringLiteral("VERSAO_IBPT")).SetAsString(versao);
    gravar();
}

// ---------------------------------------------------------------------- list totals

TTotaisListaCupons TNFCupomTotais::TotalizarListaCupons(TClientDataSet* lista)
{
    TTotaisListaCupons t;
    // A missing list falls back to the report's data set. When that is absent too, or the list is
    // closed or empty, the totals stay zero and are still formatted below.
    TClientDataSet* ds = lista ? lista : (DMClient ? DMClient->cdsCupomRel : nullptr);
    if (ds && ds->Active() && !ds->IsEmpty()) {
        // Keeps bound controls from following the cursor through the loop, which moves the list's
        // own current record.
        ds->DisableControls();
        const int posicao = ds->RecNo();
        try {
            for (ds->First(); !ds->Eof(); ds->Next()) {
                const Money bruto = ds->FieldByName(QStringLiteral("TOTALBRUTO")).AsMoney();
                const Money liquido = ds->FieldByName(QStringLiteral("TOTALLIQUIDO")).AsMoney();
                ++t.quantidade;
                t.totalBruto += bruto;
                t.totalLiquido += liquido;
                // A receipt not marked "S", blank included, counts in both groups: one closed at
                // 100.00 and one open at 50.00 give a total of 150.00, of which 50.00 is open.
                if (ds->FieldByName(QStringLiteral("VALIDADO")).AsString().trimmed() != QLatin1String("S")) {
                    ++t.quantidadeNaoFechado;
                    t.totalBrutoNaoFechado += bruto;
                    t.totalLiquidoNaoFechado += liquido;
                }
            }
            // Returns the user to the record that was current before the loop.
            if (posicao > 0) ds->SetRecNo(posicao);
        } catch (...) {
            // Controls must be enabled again before the exception goes on, or the views bound to
            // this list would stay frozen.
            ds->EnableControls();
            throw;
        }
        ds->EnableControls();
    }
    // Pending events run here, but the sums are already in a local, so a handler that changes the
    // list cannot alter them.
    QCoreApplication::processEvents();
    t.LQuantidade = QString::number(t.quantidade);
    t.LQuantidadeNaoFechado = QString::number(t.quantidadeNaoFechado);
    t.LTotalValorBruto = reais(t.totalBruto);
    t.LTotalValorLiquido = reais(t.totalLiquido);
    t.LTotalValorBrutoNaoFechado = reais(t.totalBrutoNaoFechado);
    t.LTotalValorLiquidoNaoFechado = reais(t.totalLiquidoNaoFechado);
    return t;
}
