/*
 * Works on the lots of a client and on the instalments owed for them: loads and totals the lot
 * list, and opens the windows that renegotiate, pay off or refinance a contract. The three
 * operations share one path: check the user's right, run `inicio`, find the lot behind the
 * instalment, fill a plain structure with the figures, hand it to the dialog, then show the
 * receivables again on the row the user had chosen. State is shared through two datasets, the
 * receivables list and the lot list, and both are read at their current row, so the order of
 * loading, filtering and positioning matters. The panel at the end shows the same lot list with
 * its totals, a transfer button and a report.
 */
#include "registrations/LotesCliente.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "data/finance/BaixaLancamento.h"
#include "data/lots/LoteDoDocumento.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ValidateEdit.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "formparts/DialogosLotes.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/RelatoriosCadastros.h"
#include "formparts/uFormBaseRelatorio.h"
#include "shell/base/FormBaseHooks.h"

namespace hc = historico_cliente;

namespace lotes_cliente {

namespace {

// The receivables list is reached afresh through `DMClient2` on each call and dereferenced at
// once, so that module must exist before any operation here starts.
TClientDataSet& parcelas() { return *DMClient2->cdsLancamento_A_Receber; }

// Id and name joined by a hyphen: client 12 called ANA gives "12-ANA".
QString nomeCliente(TPainelReceberCliente& r) { return QString::number(r.IdCliente()) + QStringLiteral("-") + r.DadoCliente("NOME"); }

// Reads the current row, so the caller positions the list first. Instalment 3 of 12 gives
// "Parcela: 3/12".
QString parcelaDe(TClientDataSet& ds)
{
    return QStringLiteral("Parcela: ") + hc::Texto(ds, "PARCELA") + QStringLiteral("/") + hc::Texto(ds, "PARCELA_DE");
}

// The lot row of the client's lots that the contract's NUM_NOTA names (of the development
// when known); false after the message when the number carries no lot or the lot is not among them.
bool posicionaLote(const QString& numNota, int empreendimento = 0)
{
    // A number without a lot ends here with its own message, before the list is walked, so the
    // cursor of the lot list stays where it was.
    const std::optional<int> lote = LeLoteDaNota(numNota);
    if (!lote) {
        hc::Aviso(MensagemNotaSemLote(numNota));
        return false;
    }
    TClientDataSet& l = *DMLoteamentoClient->cdsConsulta_LT_Lote;
    // Success leaves the lot list standing on the matching row, and `loteDaParcela` reads the
    // lot's data from there. A development of 0 means unknown and matches on the lot id alone;
    // otherwise both ids must agree. After a failure the cursor is at the end of the list.
    for (l.First(); !l.Eof(); l.Next())
        if (l.FieldByName(QStringLiteral("ID")).AsInteger() == *lote
            && (empreendimento == 0 || l.FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).AsInteger() == empreendimento))
            return true;
    hc::Aviso(QStringLiteral("Atenção...\nO Lote %1 do contrato não foi localizado entre os lotes do cliente.").arg(*lote));
    return false;
}

// The common start: the client's lots, an instalment listed with an open balance.
bool inicio(TPainelReceberCliente& r)
{
    if (!DMLoteamentoClient) {
        hc::Aviso(QStringLiteral("Atenção...\nO módulo de Loteamento não está disponível."));
        return false;
    }
    // Loaded before anything else because the later lot searches walk this list. The result is not
    // tested here: when the client has no lots, the search that needs one gives the message.
    CarregaLotes(r.IdCliente());
    if (hc::Vazio(&parcelas())) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Calculado."), QStringLiteral("Modulo - CONTAS À RECEBER"));
        return false;
    }
    // The balance is rounded to cents before the test, so a residue of 0.004 becomes 0.00 and
    // counts as settled, while 0.01 still lets the operation go on.
    if (!(BaixaReceber::SaldoDoLancamento(r.IdAtual()).roundedHalfUp(2) > Money())) {
        hc::Aviso(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser calculado valor presente."));
        return false;
    }
    return true;
}

// The instalment list kept to one contract on its first open instalment, while it lives: its NUM_NOTA
// and its kind (a receipt, a buffet order and a lot sale may share the number), so that what the
// window sums, what it reads from the current row and what it writes are the same instalments.
// The restriction takes the place of a lot filter, which is lifted for good.
class ContratoRestrito {
public:
    // The two texts are copied into the filter handler, because the handler outlives this
    // constructor and is called for rows while the restriction lasts. The handler is set before
    // filtering is switched on, and `First` comes last so that the current row is one the filter
    // accepts. Callers must read the note and the kind from the selected row beforehand, since the
    // current row may change here.
    ContratoRestrito(TPainelReceberCliente& r, const QString& numNota, const QString& tipo)
    {
        r.SoltaFiltroLote();
        TClientDataSet& ds = parcelas();
        ds.SetFilter(QString());
        // Only the instalments still owed: the full view lists the paid ones too, and the contract
        // is dealt with from its first open instalment.
        ds.OnFilterRecord = [numNota, tipo](TClientDataSet& d) {
            return hc::Texto(d, "NUM_NOTA") == numNota && hc::Texto(d, "TIPO_LANCAMENTO") == tipo
                   && !BaixaReceber::Saldado(BaixaReceber::SaldoDaLinha(d));
        };
        ds.SetFiltered(true);
        ds.First();
    }
    ~ContratoRestrito()
    {
        // Filtering goes off before the handler is removed. This also runs on the early returns of
        // the operations, so a cancelled one does not leave the list cut down to one contract.
        TClientDataSet& ds = parcelas();
        ds.SetFiltered(false);
        ds.OnFilterRecord = nullptr;
    }
};

// What the listed instalments of the contract still owe: a paid one (listed by the full view)
// adds nothing, a partly paid one its balance only.
Money somaSaldos(TClientDataSet& ds)
{
    // Sums whatever the list shows at the moment, so the caller restricts it to one contract
    // first. With balances of 100.00, 0.00 and 40.00 the result is 140.00. The walk moves the
    // cursor of the shared list, hence the object that keeps the position.
    Money s;
    TPosicaoPreservada posicao(ds);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const Money saldo = BaixaReceber::SaldoDaLinha(ds);
        if (!BaixaReceber::Saldado(saldo)) s += saldo;
    }
    return s;
}

// The first day is put in front to make a full date, and the month is taken off that date so the
// year turns over correctly: "01/2024" becomes 01/01/2024 and gives "12/2023". Empty or unreadable
// text gives an empty string.
QString mesAnterior(const QString& mesAno)
{
    const QDate d = QDate::fromString(QStringLiteral("01/") + mesAno.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.addMonths(-1).toString(QStringLiteral("MM/yyyy")) : QString();
}

}  // namespace

// Fills the same lot list that `CarregaLotesVendedor` fills, so the latest call decides whose lots
// are shown. The two values follow the order of the placeholders, company and then client. False
// is returned without a query when either data module is absent.
bool CarregaLotes(int idCliente)
{
    if (!DMLoteamentoClient || !DMClient) return false;
    return DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
        SqlFragment(QStringLiteral(" and L.ID_EMPRESA=? and CLI.ID=? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM"),
                    {DMClient->idEmpresa_DM, idCliente}));
}

// Same query and ordering as for a client, but selected by the seller's id; it replaces the rows
// of the shared lot list.
bool CarregaLotesVendedor(int idVendedor)
{
    if (!DMLoteamentoClient || !DMClient) return false;
    return DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
        SqlFragment(QStringLiteral(" and L.ID_EMPRESA=? and V.ID=? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM"),
                    {DMClient->idEmpresa_DM, idVendedor}));
}

// Builds two rows of three caption and value pairs: captions go in columns 0, 2 and 4, values in
// the column after each. Column 6 stays free, and the panel uses it as the stretch. The labels
// belong to `dono`, while the returned structure merely points to them, so it must not be used
// after that widget is gone. Placing the grid in a layout is left to the caller.
TRotulosTotaisLotes MontaTotaisLotes(QWidget* dono, QGridLayout* g)
{
    auto valor = [dono, g](int linha, int coluna, const QString& rotulo, const char* nome) {
        g->addWidget(new QLabel(rotulo, dono), linha, coluna);
        auto* l = new QLabel(dono);
        l->setObjectName(QString::fromLatin1(nome));
        g->addWidget(l, linha, coluna + 1);
        return l;
    };
    TRotulosTotaisLotes r;
    r.qtdLotes = valor(0, 0, QStringLiteral("Quantidade de Lotes :"), "lblQtdLotes");
    r.totalCusto = valor(1, 0, QStringLiteral("Total Custo:"), "lblTotalCusto");
    r.qtdVendido = valor(0, 2, QStringLiteral("Quantidade Vendido :"), "lblQtdVendido");
    r.totalCustoVendido = valor(1, 2, QStringLiteral("Total Custo Vendido:"), "lblTotalCustoVendido");
    r.qtdDisponivel = valor(0, 4, QStringLiteral("Quantidade disponível:"), "lblQtdDisponivel");
    r.totalCustoDisponivel = valor(1, 4, QStringLiteral("Total Custo disponível :"), "lblTotalCustoDisponivel");
    return r;
}

// Fills the labels made by `MontaTotaisLotes`; all six pointers must be set, as none is tested.
void MostraTotaisLotes(const TRotulosTotaisLotes& r, const rel_lotes::TTotaisLotes& t)
{
    const QString m = QStringLiteral("R$ #,##0.00");
    r.qtdLotes->setText(QString::number(t.quantidade));
    r.totalCusto->setText(FormatCurr(m, t.total));
    r.qtdVendido->setText(QString::number(t.vendidos));
    r.totalCustoVendido->setText(FormatCurr(m, t.totalVendido));
    r.qtdDisponivel->setText(QString::number(t.aVender()));
    r.totalCustoDisponivel->setText(FormatCurr(m, t.totalAVender()));
}

void ColunasLotes(QTableView* grid)
{
    if (!DMLoteamentoClient) return;
    hc::Colunas(grid, DMLoteamentoClient->cdsConsulta_LT_Lote,
                {{"ID_EMPREENDIMENTO", "ID Empreend."}, {"ID", "ID Lote"}, {"QUADRA", "Quadra"}, {"LOTE_NUM", "Nº Lote"},
                 {"AREA", "Área"}, {"VALOR_METRO2", "Valor m²"}, {"VALOR_LOTE", "Valor Lote"}, {"NOMECLIENTE", "Cliente"},
                 {"NOMEVENDEDOR", "Vendedor(a)"}, {"xStatus", "Status"}, {"xValor_Entrada", "Entrada"},
                 {"xValor_Parcela", "Parcela"}, {"xValor_Financiado", "Financiado"}, {"xValorImovel", "Valor Imóvel"},
                 {"xComissaoPaga", "Comissão Paga"}, {"xValorRecebido", "Recebido"}, {"xValorAReceber", "A Receber"}});
}

// The lot of the list's current receivable: its link row, else its document number and the
// client's lot the NUM_NOTA names; false after the message when neither gives it.
bool loteDaParcela(TClientDataSet& ds, LoteDoDocumento& lote)
{
    // Needs the client's lots already loaded by `inicio`, because the fallback searches them. The
    // document supplies the development in that case, and the lot list supplies the rest.
    const QString doc = hc::Texto(ds, "NUM_DOCUMENTO");
    const std::optional<LoteDoDocumento> l =
        LeLoteDoLancamento(ds.FieldByName(QStringLiteral("ID")).AsInteger(), DMClient->idEmpresa_DM, doc);
    if (!l) {
        hc::Aviso(MensagemDocumentoSemLote(doc));
        return false;
    }
    lote = *l;
    // A link row already identifies the lot, so the search by NUM_NOTA is skipped and the lot list
    // keeps its position.
    if (lote.doVinculo) return true;
    if (!posicionaLote(hc::Texto(ds, "NUM_NOTA"), lote.idEmpreendimento)) return false;
    TClientDataSet& lotes = *DMLoteamentoClient->cdsConsulta_LT_Lote;
    // The search left the list on the lot found, so id, block, number and financing rate all come
    // from that one row. The development stays as the document gave it.
    lote.idLote = lotes.FieldByName(QStringLiteral("ID")).AsInteger();
    lote.quadra = hc::Texto(lotes, "QUADRA");
    lote.numeroLote = hc::Texto(lotes, "LOTE_NUM");
    lote.taxa = lotes.FieldByName(QStringLiteral("TAXA_FINANCIAMENTO")).AsFloat();
    return true;
}

// Offers the whole open part of a contract for renegotiation, starting from its first open
// instalment and not from the row the user had selected.
void Renegocia(TPainelReceberCliente& r)
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Alterar, "alterar contas à receber")) return;
    if (!inicio(r)) return;
    TClientDataSet& ds = parcelas();
    // Taken before the restriction, which moves the list to the contract's first open instalment.
    // If the user stood on instalment 7 and the first open one is 5, the dialog starts at 5 and
    // the list returns to 7 at the end.
    const int id = r.IdAtual();
    const QString nota = hc::Texto(ds, "NUM_NOTA");
    {
        // The note and the kind are read from the selected row before the filter takes effect. The
        // dialog is created later in this block, so it is destroyed before the filter is lifted.
        ContratoRestrito contrato(r, nota, hc::Texto(ds, "TIPO_LANCAMENTO"));
        LoteDoDocumento lote;
        // With the lot module switched off the lookup is skipped and `lote` goes on with its
        // initial values; with it on, an instalment whose lot cannot be found ends the operation.
        if (DMClient->bModuloLoteamento && !loteDaParcela(ds, lote)) return;
        const int parcela = ds.FieldByName(QStringLiteral("PARCELA")).AsInteger();
        const int de = ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger();
        DialogoLote<IRenegociacao> dlg =
            DialogosLotes::Cria<IRenegociacao>(DialogosLotes::kRenegociarDivida, QStringLiteral("Renegociação"), &r);
        if (!dlg) return;
        IRenegociacao::Parcelas p;
        p.numNota = nota;
        p.aPartir = parcela;
        p.ate = de;
        // Both ends are counted: from instalment 5 to 12 there are 12 - 5 + 1 = 8.
        p.quantidade = de - parcela + 1;
        p.valorParcela = hc::Dinheiro(ds, "VALOR");
        p.lote.cliente = nomeCliente(r);
        p.parcelaDe = parcelaDe(ds);
        p.lote.idEmpreendimento = lote.idEmpreendimento;
        p.idLote = lote.idLote;
        p.lote.quadra = lote.quadra;
        p.lote.numeroLote = lote.numeroLote;
        // The list is still restricted at this point, so the sum covers the open balances of this
        // contract alone.
        p.saldoRestante = somaSaldos(ds);
        p.taxaJuros = 0.0;
        p.idUsuario = DMClient->IDUsuario;
        dlg.dados->DefineParcelas(p);
        Dialogs().ShowModal(dlg.janela.get());
    }
    // Runs after the block has closed, when the contract filter is gone, so the row is looked up
    // in the list without that restriction.
    r.MostraSaldoEm(id);
}

// Works on the selected instalment itself: the list is not restricted to the contract, so the
// number, value and note come from the row the user chose. It asks for the right to include, since
// it leads to a receipt, whereas the other two operations ask for the right to alter.
void QuitaAmortiza(TPainelReceberCliente& r)
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Incluir, "receber / baixar contas à receber")) return;
    if (!inicio(r)) return;
    TClientDataSet& ds = parcelas();
    const int id = r.IdAtual();
    LoteDoDocumento lote;
    // Unlike `Renegocia`, the lot is required whatever the module setting, because its financing
    // rate feeds the calculation.
    if (!loteDaParcela(ds, lote)) return;
    {
        const int parcela = ds.FieldByName(QStringLiteral("PARCELA")).AsInteger();
        const int de = ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger();
        DialogoLote<ICalculoValorPresente> dlg = DialogosLotes::Cria<ICalculoValorPresente>(
            DialogosLotes::kCalcularValorPresente, QStringLiteral("Calcular o Valor Presente Liquido"), &r);
        if (!dlg) return;
        ICalculoValorPresente::Parcela p;
        p.mensagem = QStringLiteral("Calculo VPL");
        p.lote.idEmpreendimento = lote.idEmpreendimento;
        // The rate of the sale's own lot.
        p.taxaJuros = lote.taxa;
        p.parcela = parcela;
        // Counts the selected instalment too: standing on 10 of 12 gives 3.
        p.restantes = de - parcela + 1;
        p.valorParcela = hc::Dinheiro(ds, "VALOR");
        p.nomeCliente = r.DadoCliente("NOME");
        p.lote.cliente = nomeCliente(r);
        p.parcelaDe = parcelaDe(ds);
        p.lote.quadra = lote.quadra;
        p.lote.numeroLote = lote.numeroLote;
        p.numNota = hc::Texto(ds, "NUM_NOTA");
        p.idCliente = ds.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
        p.idEmpresa = ds.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
        p.taxaIGPM = 0.0;
        p.indiceIGPM = 0.0;
        p.idUsuario = DMClient->IDUsuario;
        dlg.dados->DefineParcela(p);
        Dialogs().ShowModal(dlg.janela.get());
    }
    r.MostraSaldoEm(id);
}

// Refinances a contract from its first open instalment. The lot is taken from the link between
// receivable and lot, with no fallback to the document number or NUM_NOTA, so a sale without that
// link stops with a message.
void Refinancia(TPainelReceberCliente& r)
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Alterar, "alterar contas à receber")) return;
    if (!inicio(r)) return;
    TClientDataSet& ds = parcelas();
    const int id = r.IdAtual();
    const QString nota = hc::Texto(ds, "NUM_NOTA");
    {
        ContratoRestrito contrato(r, nota, hc::Texto(ds, "TIPO_LANCAMENTO"));
        // Read again now that the restriction has moved the list: this is the contract's first
        // open instalment, while `id` remains the user's selection for the end.
        const int primeira = r.IdAtual();
        const int empresa = DMClient->idEmpresa_DM;
        if (!DMLoteamentoClient->Get_ContaReceber_Lote(primeira, empresa)) {
            BringApplicationToFront();
            MessageDlg(QStringLiteral("Atenção...\nNão foi possível localizar o vinculo entre Contas à Receber e Lote \n"
                                      "Contate o Administrador do Sistema."),
                       MsgType::Warning, mbOK, mbOK);
            return;
        }
        TClientDataSet& v = *DMLoteamentoClient->cdsLote_Lancamento_a_Receber;
        const int idLote = v.FieldByName(QStringLiteral("ID_LOTE")).AsInteger();
        const int empreendimento = v.FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).AsInteger();
        // The rate is asked for by lot, company and development together, using the ids of the
        // link row just read.
        const double taxa = DMLoteamentoClient->Get_TaxaFinanciamento_Lote(idLote, empresa, empreendimento);
        TClientDataSet& l = *DMLoteamentoClient->cdsConsulta_LT_Lote;
        bool achou = false;
        // The loop stops on the matching row and leaves the lot list there, because block, number
        // and lot value are read from it further down. Lot and development must both match.
        for (l.First(); !l.Eof(); l.Next())
            if (l.FieldByName(QStringLiteral("ID")).AsInteger() == idLote
                && l.FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).AsInteger() == empreendimento) {
                achou = true;
                break;
            }
        if (!achou) {
            hc::Aviso(QStringLiteral("Atenção...\nO Lote %1 do contrato não foi localizado entre os lotes do cliente.").arg(idLote));
            return;
        }
        const int parcela = ds.FieldByName(QStringLiteral("PARCELA")).AsInteger();
        const int de = ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger();
        DialogoLote<IRefinanciamento> dlg =
            DialogosLotes::Cria<IRefinanciamento>(DialogosLotes::kRefinanciamento, QStringLiteral("Refinanciamento"), &r);
        if (!dlg) return;
        IRefinanciamento::Contrato c;
        c.mensagem = QStringLiteral("Refinanciamento");
        c.taxa = taxa;
        c.parcela = parcela;
        c.parcelaDeGeral = de;
        c.restantes = de - parcela + 1;
        c.valorParcela = hc::Dinheiro(ds, "VALOR");
        c.idUsuario = DMClient->IDUsuario;
        c.idTipoDocumento = ds.FieldByName(QStringLiteral("ID_TIPO_DOCUMENTO")).AsInteger();
        c.nomeCliente = r.DadoCliente("NOME");
        c.lote.cliente = nomeCliente(r);
        c.parcelaDe = parcelaDe(ds);
        c.lote.idEmpreendimento = empreendimento;
        // The lot of the sale's link row (the number itself may not carry it).
        c.idLote = idLote;
        c.lote.quadra = hc::Texto(l, "QUADRA");
        c.lote.numeroLote = hc::Texto(l, "LOTE_NUM");
        c.numNota = ds.FieldByName(QStringLiteral("NUM_NOTA")).AsInteger();
        c.idCliente = ds.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
        c.idEmpresa = ds.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
        c.valorFinanciado = hc::Dinheiro(l, "VALOR_LOTE");
        // The adjustment field may be missing from the dataset or empty in the row; either case
        // passes 0.0 to the dialog.
        TField* igpm = ds.FindField(QStringLiteral("xPercReajusteIGPM"));
        c.ultimoIGPM = igpm && !igpm->IsNull() ? igpm->AsFloat() : 0.0;
        // The dialog receives the month before the one recorded in the instalment: "03/2024" is
        // passed as "02/2024", and an empty field as an empty string.
        c.anoMesIGPM = mesAnterior(hc::Texto(ds, "MES_ANO_REAJUSTE"));
        dlg.dados->DefineContrato(c);
        Dialogs().ShowModal(dlg.janela.get());
    }
    r.MostraSaldoEm(id);
}

// The selection runs first and doubles as the test for there being something to show. After the
// window closes the lot filter is lifted before the balance is shown again, so the remembered row
// is sought in the list without it.
void HistoricoRefinanciamento(TPainelReceberCliente& r)
{
    if (!DMClient2->Selecionar_Controle_Refinanciado(DMClient->idEmpresa_DM, r.IdCliente())) {
        hc::Aviso(QStringLiteral("Atenção...\nNenhum Refinanciamento encontrado."));
        return;
    }
    const int id = r.IdAtual();
    DialogosLotes::Mostra(DialogosLotes::kConsultaRefinanciamento, QStringLiteral("Refinanciamento / Renegociações Ocorridas"), &r);
    r.SoltaFiltroLote();
    r.MostraSaldoEm(id);
}

// Reloads the client's lots before the window opens. The message also covers an absent data
// module, for which the load returns false as well.
void DemonstrativoQuitacao(TPainelReceberCliente& r)
{
    if (!CarregaLotes(r.IdCliente())) {
        hc::Aviso(QStringLiteral("Atenção...\nNenhum Lote a ser visualizado."));
        return;
    }
    DialogosLotes::Mostra(DialogosLotes::kLotesQuitadosAmortizados, QStringLiteral("Dados de Lotes Quitados / Amortizados"), &r);
}

}  // namespace lotes_cliente

// ------------------------------------------------------------------ "Histórico Lotes Adquiridos"

TPainelLotesCliente::TPainelLotesCliente(QWidget* pai, TClientDataSet* cliente) : TPainelHistoricoCliente(pai, cliente)
{
    setObjectName(QStringLiteral("PainelLotes"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* b = new QHBoxLayout;
    btnTransferir = hc::Botao(this, "btnTransferirLote", QStringLiteral("Transferência de Lotes entre Clientes"));
    btnRelatorio = hc::Botao(this, "btnRelatorioLotes", QStringLiteral("Visualizar Relátório"));
    b->addWidget(btnTransferir);
    b->addWidget(btnRelatorio);
    b->addStretch();
    v->addLayout(b);
    // Without the lot module the grid is built with no dataset, so the panel can still be created.
    GridLotes = hc::Grade(this, "GridLotes", DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr);
    v->addWidget(GridLotes, 1);
    auto* g = new QGridLayout;
    const lotes_cliente::TRotulosTotaisLotes r = lotes_cliente::MontaTotaisLotes(this, g);
    lblQtdLotes = r.qtdLotes;
    lblTotalCusto = r.totalCusto;
    lblQtdVendido = r.qtdVendido;
    lblTotalCustoVendido = r.totalCustoVendido;
    lblQtdDisponivel = r.qtdDisponivel;
    lblTotalCustoDisponivel = r.totalCustoDisponivel;
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    liga(btnTransferir, &TPainelLotesCliente::btnTransferirClick);
    liga(btnRelatorio, &TPainelLotesCliente::btnRelatorioClick);
    // Comes last because it writes to the six labels assigned above. It totals whatever the lot
    // list holds at this moment; the client's own lots come with `Carrega`.
    Totaliza();
}

// The totals are computed from the list in memory, so they must follow the load.
void TPainelLotesCliente::Carrega()
{
    lotes_cliente::CarregaLotes(IdCliente());
    lotes_cliente::ColunasLotes(GridLotes);
    Totaliza();
}

// Keeps the result in `totais_` as well as on the labels, since the report prints from that copy.
// Call it after any change to the lot list; without the lot module the totals are those of a
// default object.
void TPainelLotesCliente::Totaliza()
{
    TClientDataSet* ds = DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr;
    totais_ = ds ? rel_lotes::TTotaisLotes::DaLista(*ds) : rel_lotes::TTotaisLotes();
    lotes_cliente::MostraTotaisLotes({lblQtdLotes, lblTotalCusto, lblQtdVendido, lblTotalCustoVendido, lblQtdDisponivel,
                                      lblTotalCustoDisponivel},
                                     totais_);
}

void TPainelLotesCliente::btnTransferirClick()
{
    // The totals are recomputed when the transfer window reports success; otherwise labels and
    // `totais_` stay as they were.
    if (AbrirTransferirLoteCliente(this, IdCliente(), DadoCliente("NOME"))) Totaliza();
}

void TPainelLotesCliente::btnRelatorioClick()
{
    TClientDataSet* ds = DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr;
    if (hc::Vazio(ds)) {
        hc::Aviso(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    // The tab's own totals go to the report as they stand.
    TPosicaoPreservada posicao(*ds);
    RelatoriosCadastros::ImprimirListaLotes(this, totais_, true);
}
